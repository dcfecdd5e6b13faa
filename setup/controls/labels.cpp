/*
 * Paints labels in colours taken from named skin data, and offers ready settings for labels of one
 * line, wrapped text or a path. LookUpSkinData resolves the name through the label's form and runs
 * again whenever the name, the parent or the skin scheme changes. The painting code then reads the
 * watched skin data and the mouse state at each draw, so a change of either only has to ask for a
 * repaint.
 */
#include "setup/controls/labels.h"

#include "appframe/skin/control_skin.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_lookup.h"
#include "appframe/window/message_event.h"
#include "host/property_info.h"

#include <QPainter>

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXCustomLabel)
X_DEFINE_CLASS_PROPS(TXLabel)

void TXCustomLabel::DescribeProperties(host::PropertyList& list) {
    list.Add("SkinDataName", &TXCustomLabel::SkinDataName, &TXCustomLabel::SetSkinDataName)
        .defaultValue = QStringLiteral("XLabel");
}

TXCustomLabel::TXCustomLabel(host::Component* owner, QWidget* parent)
    : XLoom::TXCustomLabel(owner, parent) {}

void TXCustomLabel::AfterConstruction() {
    // The base finishes first; the lookup then covers labels that keep the default name, for which
    // SetSkinDataName would return early.
    XLoom::TXCustomLabel::AfterConstruction();
    LookUpSkinData();
}

void TXCustomLabel::SetSkinDataName(const QString& value) {
    if (value == skinDataName_)
        return;
    skinDataName_ = value;
    LookUpSkinData();
}

void TXCustomLabel::SetSkinData(TXLabelSkinData* value) {
    skinData_ = value;
    update();
}

void TXCustomLabel::LookUpSkinData() {
    // A label not yet placed inside a form has no parent form, so the form of its owner is tried
    // next.
    QWidget* form = XLoom::FindParentForm(this);
    if (!form)
        form = XLoom::FindOwnerForm(this);
    XLoom::TXSkinData* found =
        skinDataName_.isEmpty()
            ? nullptr
            : XLoom::FindFormSkinData(form, skinDataName_, TXLabelSkinData::StaticClass());
    // The cast relies on the class passed to the lookup. A null result is stored too, which drops
    // the skin data of an earlier form or name.
    SetSkinData(static_cast<TXLabelSkinData*>(found));
}

QColor TXCustomLabel::resolved(host::TColor color) const {
    return XLoom::StyleServicesOf(this)->SystemColor(color);
}

// Tells only hot from off; the disabled colour is chosen in DoDrawText, which does not call this
// for a disabled label.
QColor TXCustomLabel::TextColor() const {
    if (!skinData_)
        return XLoom::TXCustomLabel::TextColor();
    const TXColorData* colors = skinData_->TextColor();
    return resolved(mouseInside_ ? colors->ColHot() : colors->ColOff());
}

void TXCustomLabel::DoDrawText(QPainter& painter, const QRect& bounds) {
    if (isEnabled()) {
        DrawCaption(painter, bounds, TextColor());
        return;
    }
    if (skinData_) {
        DrawCaption(painter, bounds, resolved(skinData_->TextColor()->ColDis()));
        return;
    }
    // Embossed: the highlight one pixel down and right, the shadow over it.
    DrawCaption(painter, bounds.translated(1, 1), resolved(XLoom::clBtnHighlight));
    // Drawn second so that the shadow covers the highlight where the two overlap, leaving only a
    // lit edge at the lower right.
    DrawCaption(painter, bounds, resolved(XLoom::clBtnShadow));
}

bool TXCustomLabel::event(QEvent* event) {
    if (event->type() == XLoom::TXMessageEvent::EventType() &&
        static_cast<XLoom::TXMessageEvent*>(event)->Msg == XLoom::kSkinSchemeChangedMessage) {
        // The message is finished here and does not reach the base class, unlike the parent change
        // below, which is passed on after the lookup.
        LookUpSkinData();
        return true;
    }
    if (event->type() == QEvent::ParentChange)
        LookUpSkinData();
    return XLoom::TXCustomLabel::event(event);
}

void TXCustomLabel::enterEvent(QEnterEvent* event) {
    XLoom::TXCustomLabel::enterEvent(event);
    // Set before OnMouseEnter fires, so a handler that asks MouseInside gets the new state.
    mouseInside_ = true;
    update();
    XLoom::Fire(OnMouseEnter, this);
}

void TXCustomLabel::leaveEvent(QEvent* event) {
    XLoom::TXCustomLabel::leaveEvent(event);
    mouseInside_ = false;
    update();
    XLoom::Fire(OnMouseLeave, this);
}

void TXLabel::DescribeProperties(host::PropertyList& list) {
    list.AddEnum("MinimizeType", &TXLabel::MinimizeType, &TXLabel::SetMinimizeType,
                 {"miNone", "miPathEllipsis", "miEndEllipsis", "miHeight"})
        .defaultValue = qint64(miNone);
}

void TXLabel::SetMinimizeType(TXTextMinimizeType value) {
    minimizeType_ = value;
    // Both settings are written on every call, so a switch clears what the former type left: going
    // from miHeight to miEndEllipsis turns the ellipsis on and the height adjustment off.
    SetEllipsis(value == miPathEllipsis  ? XLoom::xepPathEllipsis
                : value == miEndEllipsis ? XLoom::xepEndEllipsis
                                         : XLoom::xepNone);
    SetVerticalAutoSize(value == miHeight);
}

TXLabel* OneLine(TXLabel* label) {
    label->SetAutoSize(false);
    return label;
}

TXLabel* Wrapping(TXLabel* label) {
    // With AutoSize off the width stays as designed, which gives the text an edge to wrap at;
    // miHeight then lets the height follow. The label is returned so that the call can enclose the
    // one that makes it.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetMinimizeType(miHeight);
    return label;
}

TXLabel* PathLine(TXLabel* label) {
    label->SetAutoSize(false);
    label->SetMinimizeType(miPathEllipsis);
    return label;
}

} // namespace XInstall
