#pragma once
// Routines over widgets that the system's controls share: their forms (form_lookup.h),
// setting a published property on all children, transparency, popup windows, divider lines, and the
// notifications that controls send about themselves.
#include "appframe/window/form_lookup.h"
#include "core/messaging/notification.h"
#include "core/messaging/observable_interfaces.h"
#include "host/system_colors.h"

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace host {
class Component;
}

namespace XLoom {

class TXStyleServices;

// Sets the published Boolean property PropName of every direct child control, in order, to
// "True" or "False"; children without that property are passed over.
void SetChildControlsProperty(QWidget* container, const QString& propName, bool value);
// A transparent control lets its parent show through; an opaque one fills its background.
void SetControlTransparent(QWidget* control, bool transparent);
// Makes Window a frameless tool popup that does not take the focus when shown.
void AdjustPopupWindow(QWidget* window);

// A horizontal separator across Rect: the system style's menu separator, centred; any other
// style draws two one-pixel lines at (height - 2) / 2 in its button shadow and highlight.
void DrawThemedDivider(QPainter& painter, const TXStyleServices* services, const QRect& rect);
// The two lines in a darker and a lighter shade of Color.
void DrawColorDivider(QPainter& painter, host::TColor color, const QRect& rect);

// Notifications of a control moved, resized or focused, with the control as sender.
host::Ref<XCore::IXNotification> MakeMovedNotification(host::Object* control);
host::Ref<XCore::IXNotification> MakeSizeChangedNotification(host::Object* control);
host::Ref<XCore::IXNotification> MakeFocusChangedNotification(host::Object* control);

// Implemented by frames that take part in a dialog's data exchange.
class IXInitUpdateDataObserver : public virtual host::IInterface {
public:
    virtual void InitData(XCore::IXNotification* notification) = 0;
    virtual void UpdateData(XCore::IXNotification* notification) = 0;
};

// The InitData (UpdateData) method of Object when it implements the interface; an empty
// method otherwise.
XCore::TXNotifyEvent GetInitDataObserverMethod(host::Object* object);
XCore::TXNotifyEvent GetUpdateDataObserverMethod(host::Object* object);

} // namespace XLoom
