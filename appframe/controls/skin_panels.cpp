/*
 * Paints bevelled panels and builds group panels that collapse under a title bar. The title bar is
 * a child that finds its group panel through its owner and turns clicks, double clicks and check
 * box clicks into calls on the panel's setters. The panel holds the real state (rolled up,
 * checked, selected, full height) and pushes changes back to the bar through virtual methods, then
 * fires its events. Those setters return early on an unchanged value, which ends the round trip
 * between bar and panel. The title bar must exist before the panel handles a resize, because the
 * resize code reads its height.
 */
#include "appframe/controls/skin_panels.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/color_shades.h"
#include "appframe/skin/form_skins.h"
#include "appframe/styles/style_services.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/message_event.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolButton>

namespace XLoom {

// The _PROPS form goes with the classes that define DescribeProperties; the others use the plain
// form.
X_DEFINE_CLASS_PROPS(TXSkinPanel)
X_DEFINE_CLASS(TXCustomGroupToolPanel)
X_DEFINE_CLASS(TXGroupToolPanel)
X_DEFINE_CLASS_PROPS(TXCustomGroupPanel)
X_DEFINE_CLASS(TXGroupPanel)
X_DEFINE_CLASS(TXIGroupPanel)
X_DEFINE_CLASS(TXISingleGroupPanel)

using XCore::ScaleDPI;

// Skin panel

void TXSkinPanel::DescribeProperties(host::PropertyList& list) {
    // Enum properties are published as int through private adapters that cast back to the enum
    // without a range check.
    list.Add("RgnType", &TXSkinPanel::rgnTypeProp, &TXSkinPanel::setRgnTypeProp);
    list.Add("Transparent", &TXSkinPanel::Transparent, &TXSkinPanel::SetTransparent);
    list.Add("BevelShape", &TXSkinPanel::bevelShapeProp, &TXSkinPanel::setBevelShapeProp);
}

TXSkinPanel::TXSkinPanel(host::Component* owner, QWidget* parent) : TXPanel(owner, parent) {
    titleBorder_ = XCore::Construct<TXBorders>();
    // Changing an inset moves only the caption, so a repaint is enough and no realignment is asked
    // for.
    titleBorder_->OnChange = [this] { update(); };
    SetParentColor(false);
    // Called although transparent_ is already false: it also turns off ParentBackground, which
    // starts out true in the base, and sets the opaque paint attribute.
    SetTransparent(false);
}

TXSkinPanel::~TXSkinPanel() {
    if (titleBorder_)
        std::exchange(titleBorder_, nullptr)->Free();
}

// Keeps three settings in step. WA_OpaquePaintEvent promises Qt that paintEvent covers every
// pixel, which holds only while the background is filled; left on for a transparent panel, it
// would leave stale pixels behind the caption and bevels.
void TXSkinPanel::SetTransparent(bool value) {
    transparent_ = value;
    SetParentBackground(value);
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    update();
}

void TXSkinPanel::SetBevelStyle(TXBevelCut value) {
    bevelStyle_ = value;
    update();
}

void TXSkinPanel::SetBevelShape(TXBevelShape value) {
    bevelShape_ = value;
    update();
}

// A lowered bevel is dark first and light second; other styles swap the two. Both shades derive
// from the current Color(), so they follow a colour change without being stored.
QColor TXSkinPanel::FirstLineColor() const {
    return bevelStyle_ == bvLowered ? GetShadowColor(Color(), -50) : GetHighLightColor(Color(), 19);
}

QColor TXSkinPanel::SecondLineColor() const {
    return bevelStyle_ == bvLowered ? GetHighLightColor(Color(), 19) : GetShadowColor(Color(), -50);
}

void TXSkinPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width(), h = height();
    if (!transparent_)
        painter.fillRect(rect(), Color());
    const QColor first = FirstLineColor(), second = SecondLineColor();
    switch (bevelShape_) {
    case bsTopLine:
        painter.fillRect(QRect(0, 0, w, 1), first);
        painter.fillRect(QRect(0, 1, w, 1), second);
        break;
    // The pair hugs the far edge: with h = 40 the lines fill rows 38 and 39.
    case bsBottomLine:
        painter.fillRect(QRect(0, h - 2, w, 1), first);
        painter.fillRect(QRect(0, h - 1, w, 1), second);
        break;
    case bsLeftLine:
        painter.fillRect(QRect(0, 0, 1, h), first);
        painter.fillRect(QRect(1, 0, 1, h), second);
        break;
    case bsRightLine:
        painter.fillRect(QRect(w - 2, 0, 1, h), first);
        painter.fillRect(QRect(w - 1, 0, 1, h), second);
        break;
    // bsBox, bsFrame and bsSpacer all land here and use the panel's own bevels; BevelStyle has no
    // say in this branch.
    default: {
        QRect r = rect();
        const QColor shadow = GetShadowColor(Color(), -50), light = GetHighLightColor(Color(), 19);
        // Draws one bevel and shrinks r by its width, so the order outer, border, inner matters.
        // With a bevel width of 1, a border of 2 and both bevels on, the inner bevel starts 3
        // pixels in from the edge.
        auto bevel = [&](TXBevelCut cut) {
            if (cut == bvNone)
                return;
            if (cut == bvLowered)
                DrawFrame3D(painter, r, shadow, light, BevelWidth());
            else
                DrawFrame3D(painter, r, light, shadow, BevelWidth());
        };
        bevel(BevelOuter());
        DrawFrame3D(painter, r, Color(), Color(), BorderWidth());
        bevel(BevelInner());
        break;
    }
    }
    if (!ShowCaption() || Caption().isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The caption is centred in what the title insets leave. A rectangle 21 high with text 15 high
    // moves its top down by 3. The height is set last because setTop keeps the bottom edge and so
    // changes the height.
    QRect caption = titleBorder_->InnerRect(w, h);
    const int textHeight = QFontMetrics(font()).height();
    caption.setTop(caption.top() + (caption.height() - textHeight) / 2);
    caption.setHeight(textHeight);
    // Left and right swap in a right-to-left layout. Only the horizontal part of Alignment()
    // counts here; the vertical position is already fixed above.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), Alignment() & Qt::AlignHorizontal_Mask);
    painter.drawText(caption, int(horizontal | Qt::AlignVCenter) | Qt::TextExpandTabs, Caption());
}

bool TXSkinPanel::event(QEvent* event) {
    // The skin scheme's change reaches every control on the panel.
    if (event->type() == TXMessageEvent::EventType() &&
        static_cast<TXMessageEvent*>(event)->Msg == kSkinSchemeChangedMessage) {
        ApplyFormSkins(this);
        return true;
    }
    return TXPanel::event(event);
}

// Title bars

TXCustomGroupToolPanel::TXCustomGroupToolPanel(host::Component* owner, QWidget* parent)
    : TXSkinPanel(owner, parent) {
    SetName(QStringLiteral("SubPanel"));
    SetCaption(QString());
}

// Gives nullptr when the owner is not a group panel, so a title bar used on its own ignores
// clicks; callers must test the result.
TXCustomGroupPanel* TXCustomGroupToolPanel::GroupPanel() const {
    return dynamic_cast<TXCustomGroupPanel*>(Owner());
}

void TXCustomGroupToolPanel::ToggleRollUp() {
    if (TXCustomGroupPanel* panel = GroupPanel())
        panel->SetRollUpState(!panel->RollUpState());
}

void TXCustomGroupToolPanel::Select() {
    if (TXCustomGroupPanel* panel = GroupPanel())
        panel->SetSelected(true);
}

void TXCustomGroupToolPanel::SetColors(const QColor& color, const QColor& fontColor) {
    SetColor(color);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, fontColor);
    setPalette(p);
}

// Selects on release rather than press, so dragging off the bar before letting go cancels the
// click.
void TXCustomGroupToolPanel::mouseReleaseEvent(QMouseEvent* event) {
    TXSkinPanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Select();
}

// Qt sends a release before and after the double click, so the panel is normally selected as well
// as rolled; SetSelected ignores the repeat.
void TXCustomGroupToolPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    TXSkinPanel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        ToggleRollUp();
}

QPixmap RollGlyph(bool rolledUp, const QColor& color) {
    QPixmap glyph(15, 15);
    // A new pixmap has undefined content, so it is cleared before the arrow is drawn.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    QPainterPath arrow;
    // y grows downwards: the tip at 10 lies below the base at 5.5, so this arrow points down, and
    // the other one, with its tip at 5 above 9.5, points up.
    if (rolledUp) {
        arrow.moveTo(3.5, 5.5);
        arrow.lineTo(11.5, 5.5);
        arrow.lineTo(7.5, 10);
    } else {
        arrow.moveTo(3.5, 9.5);
        arrow.lineTo(11.5, 9.5);
        arrow.lineTo(7.5, 5);
    }
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return glyph;
}

TXGroupToolPanel::TXGroupToolPanel(host::Component* owner, QWidget* parent)
    : TXCustomGroupToolPanel(owner, parent) {
    rollButton_ = new QToolButton(this);
    rollButton_->setAutoRaise(true);
    rollButton_->setFocusPolicy(Qt::NoFocus);
    rollButton_->setIconSize(QSize(15, 15));
    ConnectGuarded(rollButton_, &QToolButton::clicked, this, [this] { ToggleRollUp(); });
    checkBox_ = MakeControl<TXCheckBox>(this, this, QStringLiteral("CheckBox"));
    checkBox_->SetCaption(QString());
    // Qt emits clicked for a user's click but not for setChecked, so showing the panel's state
    // does not report back as a click.
    ConnectGuarded(checkBox_, &QCheckBox::clicked, this, [this] { CheckBoxClicked(); });
    // Both children must exist by now, since a resize can run placeParts, which uses them. The
    // explicit call after it is needed because Qt postpones the resize event of a hidden widget.
    resize(width(), ScaleDPI(21));
    placeParts();
    ShowRollUpState(false);
}

// At a scale of 1 and a width of 200 the button starts at 200 - 17 - 2 = 181. The check box is a
// square limited by the bar's height, at most 19 on a 21 pixel bar, and never below 1 even when
// the bar's height is 0. The caption inset leaves room for the box whether or not it is visible.
void TXGroupToolPanel::placeParts() {
    const int top = ScaleDPI(2), side = ScaleDPI(17);
    rollButton_->setGeometry(width() - side - top, top, side, side);
    const int box = std::min(checkBox_->sizeHint().height(), std::max(1, height() - top));
    checkBox_->setGeometry(ScaleDPI(4), top, box, box);
    TitleBorder()->SetLeft(checkBox_->x() + checkBox_->width() + ScaleDPI(4));
}

void TXGroupToolPanel::resizeEvent(QResizeEvent* event) {
    TXCustomGroupToolPanel::resizeEvent(event);
    placeParts();
}

void TXGroupToolPanel::CheckBoxClicked() {
    if (TXCustomGroupPanel* panel = GroupPanel())
        panel->SetChecked(checkBox_->Checked());
}

void TXGroupToolPanel::SetCheckState(bool value) {
    checkBox_->SetChecked(value);
}

void TXGroupToolPanel::SetCheckBoxVisible(bool value) {
    checkBox_->setVisible(value);
}

// The glyph is drawn with the palette's button text colour as it is at this call.
void TXGroupToolPanel::ShowRollUpState(bool rolledUp) {
    showsRolledUp_ = rolledUp;
    rollButton_->setIcon(QIcon(RollGlyph(rolledUp, palette().color(QPalette::ButtonText))));
}

// Group panel

void TXCustomGroupPanel::DescribeProperties(host::PropertyList& list) {
    list.Add("FullHeight", &TXCustomGroupPanel::FullHeight, &TXCustomGroupPanel::SetFullHeight);
    list.Add("RollUpState", &TXCustomGroupPanel::RollUpState, &TXCustomGroupPanel::SetRollUpState);
    list.Add("Checked", &TXCustomGroupPanel::Checked, &TXCustomGroupPanel::SetChecked);
    list.Add("ShowCheckBox", &TXCustomGroupPanel::ShowCheckBox,
             &TXCustomGroupPanel::SetShowCheckBox);
}

TXCustomGroupPanel::TXCustomGroupPanel(host::Component* owner, QWidget* parent,
                                       TXCustomGroupToolPanel* (*makeTitleBar)(TXCustomGroupPanel*))
    : TXCustomPanel(owner, parent) {
    // The maker is passed in as a function because a virtual call from this constructor would not
    // reach the derived class.
    toolPanel_ = makeTitleBar(this);
    toolPanel_->SetAlign(alTop);
    toolPanel_->SetCaption(QString());
    toolPanel_->show();
    fullHeight_ = height();
    toolPanel_->ShowRollUpState(false);
    toolPanel_->SetCheckState(false);
    toolPanel_->SetCheckBoxVisible(false);
}

TXCustomGroupPanel::~TXCustomGroupPanel() = default;

// While rolled up the value is only stored, and rolling out applies it later.
void TXCustomGroupPanel::SetFullHeight(int value) {
    fullHeight_ = value;
    if (!rolledUp_)
        resize(width(), value);
}

// The title bar counts towards the full height: content of 200 under a 21 pixel bar gives 221.
void TXCustomGroupPanel::SetFullHeightBelowTitle(int contentHeight) {
    SetFullHeight(contentHeight + toolPanel_->height());
}

void TXCustomGroupPanel::SetRollUpState(bool value) {
    if (rolledUp_ == value)
        return;
    rolledUp_ = value;
    toolPanel_->ShowRollUpState(value);
    // Stops resizeEvent from recording a height while the roll is under way. A panel 300 high
    // saves 300, shrinks to the bar's height, and returns to 300 when rolled out. The event fires
    // last, when state and size are both settled.
    rolling_ = true;
    if (value) {
        fullHeight_ = height();
        resize(width(), toolPanel_->height());
    } else {
        resize(width(), fullHeight_);
    }
    rolling_ = false;
    fire(OnRollUpChanged);
}

// Reached from code and from the check box; the early return makes OnCheckChanged fire once per
// real change.
void TXCustomGroupPanel::SetChecked(bool value) {
    if (checked_ == value)
        return;
    checked_ = value;
    toolPanel_->SetCheckState(value);
    fire(OnCheckChanged);
}

void TXCustomGroupPanel::SetShowCheckBox(bool value) {
    if (showCheckBox_ == value)
        return;
    showCheckBox_ = value;
    toolPanel_->SetCheckBoxVisible(value);
}

void TXCustomGroupPanel::SetSelected(bool value) {
    if (selected_ == value)
        return;
    selected_ = value;
    fire(value ? OnSelect : OnDeselect);
}

void TXCustomGroupPanel::resizeEvent(QResizeEvent* event) {
    TXCustomPanel::resizeEvent(event);
    // Never lower than the title bar.
    if (height() < toolPanel_->height()) {
        // On a visible panel this resize sends a nested resizeEvent that does the remaining work,
        // so the outer call stops here. The nested height equals the bar's, which ends the
        // recursion.
        resize(width(), toolPanel_->height());
        return;
    }
    // A resize by the user or the layout becomes the new full height only while the panel is
    // rolled out.
    if (!rolledUp_ && !rolling_)
        fullHeight_ = height();
    // The bar spans the client width: 200 with margins of 1 on each side gives 198.
    toolPanel_->resize(width() - contentsMargins().left() - contentsMargins().right(),
                       toolPanel_->height());
}

namespace {

// The panel is passed as both owner and parent: ownership lets GroupPanel() find it, and parenting
// places the bar inside it.
template <typename T> TXCustomGroupToolPanel* MakeTitleBar(TXCustomGroupPanel* panel) {
    return MakeControl<T>(panel, panel, QStringLiteral("SubPanel"));
}

} // namespace

TXGroupPanel::TXGroupPanel(host::Component* owner, QWidget* parent)
    : TXCustomGroupPanel(owner, parent, &MakeTitleBar<TXGroupToolPanel>) {}

TXIGroupPanel::TXIGroupPanel(host::Component* owner, QWidget* parent)
    : TXGroupPanel(owner, parent) {
    SetParentBackground(false);
    // Goes with the parent background being off: Qt no longer clears the area before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    TitleBar()->SetTransparent(false);
}

TXISingleGroupPanel::TXISingleGroupPanel(host::Component* owner, QWidget* parent)
    : TXIGroupPanel(owner, parent) {
    TitleBar()->resize(TitleBar()->width(), 0);
    // Fixing the height keeps later layout from giving the bar its size back. With a bar of 0,
    // SetFullHeightBelowTitle(200) gives exactly 200, and rolling up shrinks the panel to nothing.
    TitleBar()->setFixedHeight(0);
}

} // namespace XLoom
