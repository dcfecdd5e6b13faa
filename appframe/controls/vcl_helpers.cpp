/*
 * Small helpers for controls: they switch properties or widget attributes, draw divider lines, and
 * build notifications and observer callbacks. Both divider functions end in the same two-line
 * drawing, except that a system style draws its own menu separator instead. The notification
 * makers share one template and differ only in the aspect they attach. The functions keep no state
 * between calls.
 */
#include "appframe/controls/vcl_helpers.h"

#include "appframe/controls/color_shades.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/form_metrics.h"
#include "core/base/class_factory.h"
#include "host/component.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace XLoom {

// Sets the property by name as text, so the children need no common base class. Only direct
// children are reached, not their own children; plain Qt widgets that are not host objects are
// passed over.
void SetChildControlsProperty(QWidget* container, const QString& propName, bool value) {
    if (!container)
        return;
    const QString text = value ? QStringLiteral("True") : QStringLiteral("False");
    // isWindow() leaves out dialogs and popups that are merely parented to the container.
    for (QObject* child : container->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            if (auto* object = dynamic_cast<host::Object*>(w))
                XCore::SetPublishedPropText(object, propName, text);
}

// The two attributes must move together: a transparent control may neither claim to cover all its
// pixels nor have Qt fill its background.
void SetControlTransparent(QWidget* control, bool transparent) {
    if (!control)
        return;
    control->setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    control->setAutoFillBackground(!transparent);
    control->update();
}

void AdjustPopupWindow(QWidget* window) {
    if (!window)
        return;
    // Replaces all earlier window flags, and Qt hides a visible window when they change, so call
    // this before showing it. The window then takes no focus and is not activated when shown.
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
}

namespace {

void DrawTwoLines(QPainter& painter, const QColor& upper, const QColor& lower, const QRect& rect) {
    // Centres the pair: a rectangle from 10 with a height of 9 gets its lines at 13 and 14. It
    // must be at least 2 high for both lines to stay inside.
    const int y = rect.top() + (rect.height() - 2) / 2;
    painter.save();
    painter.fillRect(QRect(rect.left(), y, rect.width(), 1), upper);
    painter.fillRect(QRect(rect.left(), y + 1, rect.width(), 1), lower);
    painter.restore();
}

} // namespace

void DrawThemedDivider(QPainter& painter, const TXStyleServices* services, const QRect& rect) {
    if (!services)
        return;
    if (services->IsSystemStyle()) {
        QStyle* style = services->Style();
        QStyleOptionMenuItem option;
        option.menuItemType = QStyleOptionMenuItem::Separator;
        option.palette = services->Palette();
        option.rect = QRect(0, 0, rect.width(), 0);
        // The style is asked how tall its separator is, with at least 1 pixel taken. A separator 9
        // high in a rectangle 20 high starts 5 below its top.
        const int height = std::max(
            1, style->sizeFromContents(QStyle::CT_MenuItem, &option, QSize(0, 0)).height());
        option.rect =
            QRect(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), height);
        style->drawControl(QStyle::CE_MenuItem, &option, &painter);
        return;
    }
    // Dark above light makes the divider look engraved.
    DrawTwoLines(painter, services->SystemColor(clBtnShadow), services->SystemColor(clBtnHighlight),
                 rect);
}

void DrawColorDivider(QPainter& painter, host::TColor color, const QRect& rect) {
    // The red byte is the lowest: 0x00FF8040 gives red 64, green 128 and blue 255. The top byte is
    // dropped, so the colour must be a plain RGB value and not a system colour index.
    const auto c = uint32_t(color);
    const QColor base(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    DrawTwoLines(painter, GetShadowColor(base, -50), GetHighLightColor(base, 19), rect);
}

namespace {

// A creates a fresh aspect for each notification, so none is shared between two of them.
template <typename A> host::Ref<XCore::IXNotification> MakeControlNotification(host::Object* c) {
    return host::Ref<XCore::IXNotification>(
        XCore::Construct<XCore::TXNotification<A>>(uint8_t(1), QString(), c, new A));
}

} // namespace

host::Ref<XCore::IXNotification> MakeMovedNotification(host::Object* control) {
    return MakeControlNotification<XCore::TXMovedAspect>(control);
}

host::Ref<XCore::IXNotification> MakeSizeChangedNotification(host::Object* control) {
    return MakeControlNotification<XCore::TXSizeChangedAspect>(control);
}

host::Ref<XCore::IXNotification> MakeFocusChangedNotification(host::Object* control) {
    return MakeControlNotification<XCore::TXFocusChangedAspect>(control);
}

// Returns an empty event when the object is null or does not implement the observer interface, so
// callers can pass any object and test the result.
XCore::TXNotifyEvent GetInitDataObserverMethod(host::Object* object) {
    if (auto* observer = dynamic_cast<IXInitUpdateDataObserver*>(object))
        return XCore::TXNotifyEvent(observer, &IXInitUpdateDataObserver::InitData);
    return {};
}

XCore::TXNotifyEvent GetUpdateDataObserverMethod(host::Object* object) {
    if (auto* observer = dynamic_cast<IXInitUpdateDataObserver*>(object))
        return XCore::TXNotifyEvent(observer, &IXInitUpdateDataObserver::UpdateData);
    return {};
}

} // namespace XLoom
