/*
 * Turns geometry changes of a Qt widget into notifications for the skin's observers and into the
 * control's own events. SetBounds, the parent's layout and Qt's move and resize events all end in
 * reportBounds, which compares the geometry with the one last reported, so a change that arrives
 * twice is told once. Changes of parent or visibility ask the align layout to arrange the controls
 * again.
 */
#include "appframe/controls/graphic_control.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/window/event_path.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXGraphicControl)

void TXGraphicControl::DescribeProperties(host::PropertyList& list) {
    list.Add("Visible", &TXGraphicControl::Visible, &TXGraphicControl::SetVisible);
    list.Add("Enabled", &TXGraphicControl::Enabled, &TXGraphicControl::SetEnabled);
    list.Add("AutoSize", &TXGraphicControl::autoSizeProp, &TXGraphicControl::setAutoSizeProp);
    list.Add("ParentFont", &TXGraphicControl::parentFontProp, &TXGraphicControl::setParentFontProp);
    list.Add("ParentColor", &TXGraphicControl::parentColorProp,
             &TXGraphicControl::setParentColorProp);
}

TXGraphicControl::TXGraphicControl(host::Component* owner, QWidget* parent)
    : QWidget(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    reported_ = geometry();
}

TXGraphicControl::~TXGraphicControl() {
    // The member is cleared before the skin is freed, so a bounds report or Delegate call during
    // Free meets null instead of a dying skin.
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

void TXGraphicControl::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    reportBounds();
}

void TXGraphicControl::PlaceBounds(const QRect& bounds) {
    // The layout's bounds are final and visual, so they skip TXControlProps::SetBounds, which
    // would mirror them again and realign the parent in the middle of its own layout.
    SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

void TXGraphicControl::reportBounds() {
    const QRect now = geometry();
    // The new bounds are stored before anyone is told, so a handler that moves the control again
    // starts a report of its own from the right base.
    const QRect before = std::exchange(reported_, now);
    if (!skin_)
        return;
    if (now.topLeft() != before.topLeft()) {
        skin_->NotifyObservers(MakeMovedNotification(this));
        Fire(OnMoved, this);
    }
    if (now.size() != before.size()) {
        // The controls inside follow at once, also while hidden (Qt holds back the resize
        // event of a hidden widget).
        if (TXAlignLayout* layout = AlignLayoutOf(this))
            layout->Realign();
        skin_->NotifyObservers(MakeSizeChangedNotification(this));
        Fire(OnResized, this);
    }
}

void TXGraphicControl::SetBoundsRect(const QRect& bounds) {
    TXControlProps::SetBounds(bounds);
}

void TXGraphicControl::SetClientWidth(int value) {
    TXControlProps::SetBounds(QRect(pos(), QSize(value, height())));
}

void TXGraphicControl::SetClientHeight(int value) {
    TXControlProps::SetBounds(QRect(pos(), QSize(width(), value)));
}

void TXGraphicControl::SetParent(QWidget* parent) {
    if (parent == parentWidget())
        return;
    // Qt hides a widget when its parent changes, so the state is read first and restored
    // afterwards. Without a parent the control stays hidden, since showing it would open a
    // separate window.
    const bool shown = !isHidden();
    QWidget* before = parentWidget();
    setParent(parent);
    if (shown && parent)
        show();
    if (TXAlignLayout* layout = AlignLayoutOf(before))
        layout->Realign();
    RequestAlign();
}

void TXGraphicControl::SetVisible(bool value) {
    if (value == Visible())
        return;
    setVisible(value);
    RequestAlign();
}

void TXGraphicControl::Dock(QWidget* parent, TXAlign align) {
    // The parent comes first so that SetAlign already works within the new parent.
    SetParent(parent);
    if (align != alNone)
        SetAlign(align);
    SetVisible(true);
}

void TXGraphicControl::Scale() {
    // Each call multiplies the present sizes: at 144 dots per inch a width of 100 becomes 150, and
    // a second call makes it 225.
    ScaleControlTree(this, XCore::ScreenMetrics().PixelsPerInchX, 96);
}

void TXGraphicControl::paintEvent(QPaintEvent*) {}

void TXGraphicControl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Guarded([this] { reportBounds(); });
}

void TXGraphicControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guarded([this] { reportBounds(); });
}

} // namespace XLoom
