/*
 * Lays out small controls as a flow: an item makes its widget at the pen and moves the pen right,
 * and a line break takes the pen down and back to the start column. BeginCompose sets the
 * container and the start point, items and breaks follow, and EndCompose turns the pen's final y
 * into the container's height. The composer holds guarded pointers to the controls it made and
 * frees them on Reset, on the next BeginCompose and when it is destroyed.
 */
#include "appframe/controls/composer.h"

#include "appframe/controls/labels.h"
#include "appframe/controls/vcl_helpers.h"
#include "core/files/screen_metrics.h"

#include <QWidget>

namespace XLoom {

X_DEFINE_CLASS(TXComposer)

using XCore::ScaleDPI;

namespace {

// The label at the pen: S(5) (or 5) below it, its text followed by one blank, its skin
// the composer's; the pen moves past it.
void PlaceLabel(TXCustomLabel* label, IXComposer& composer, QWidget* parent, const QString& skin,
                const QString& text, QPoint& pos) {
    if (!skin.isEmpty())
        label->Skin()->SetSkinName(skin);
    label->setParent(parent);
    const int below = composer.IsScaled() ? ScaleDPI(5) : 5;
    label->SetCaption(text + QLatin1Char(' '));
    label->AdjustBounds();
    // Placed through its bounds, so that the container's layout keeps it there.
    label->SetBounds(QRect(QPoint(pos.x(), pos.y() + below), label->size()));
    label->show();
    // Only x moves. The offset below the pen belongs to the label, so pen y stays the top of the
    // line for the next item.
    pos.rx() += label->width();
}

} // namespace

// Composer

TXComposer::TXComposer(host::Component* owner) : XCore::TXComponent(owner) {
    parent_ = dynamic_cast<QWidget*>(owner);
}

TXComposer::~TXComposer() {
    freeControls();
}

void TXComposer::freeControls() {
    // The list is emptied before the first control goes, so code that runs during the freeing
    // finds no half-freed entries in it.
    const auto controls = std::exchange(controls_, {});
    for (const QPointer<QWidget>& control : controls)
        if (QWidget* widget = control.data()) {
            if (auto* object = dynamic_cast<host::Object*>(widget))
                object->Free();
            else
                delete widget;
        }
}

QList<QWidget*> TXComposer::Controls() const {
    QList<QWidget*> standing;
    for (const QPointer<QWidget>& control : controls_)
        if (control)
            standing << control.data();
    return standing;
}

bool TXComposer::BeginCompose(QWidget* parent, QPoint startPoint, uint8_t scaled) {
    freeControls();
    start_ = pen_ = startPoint;
    maxWidth_ = 0;
    parent_ = parent;
    // Only 1 counts as scaled. The skin is not reset here, so one set earlier also dresses the new
    // layout.
    scaled_ = scaled == 1;
    return scaled_;
}

IXComposer& TXComposer::Reset() {
    freeControls();
    pen_ = start_;
    return *this;
}

IXComposer& TXComposer::SetSkin(const QString& name) {
    skin_ = name;
    return *this;
}

IXComposer& TXComposer::Add(const IXComposableControlFactory& item) {
    if (QWidget* control = item.CreateControl(*this, skin_, pen_))
        controls_.append(control);
    // The pen now stands at the item's right edge. Items 40 and 60 wide from x 10 give 50, then
    // 110; a shorter line later leaves 110.
    maxWidth_ = std::max(maxWidth_, pen_.x());
    return *this;
}

IXComposer& TXComposer::lineBreak(int gap) {
    // The gap counts from the top of the line, not from the bottom of its controls: with start x
    // 10 and the pen at (90, 20), a gap of 15 leads to (10, 35).
    pen_ = QPoint(start_.x(), pen_.y() + gap);
    return *this;
}

IXComposer& TXComposer::NewLine() {
    return lineBreak(ScaleDPI(15));
}
IXComposer& TXComposer::NewLineBy(int gap) {
    return lineBreak(gap);
}
IXComposer& TXComposer::NewLineTight() {
    return lineBreak(ScaleDPI(1));
}
IXComposer& TXComposer::NewLineSmall() {
    return lineBreak(ScaleDPI(5));
}
IXComposer& TXComposer::NewLineMedium() {
    return lineBreak(ScaleDPI(8));
}
IXComposer& TXComposer::NewLineLarge() {
    return lineBreak(ScaleDPI(20));
}

IXComposer& TXComposer::EndCompose() {
    // Containers filling their parent pass the height on to it, their tops added.
    int sum = 0;
    // A container aligned to the client area gets its size from its parent, so the first ancestor
    // that is not is resized instead. With the container at y 30 in a panel and the pen at y 200,
    // the panel becomes 230 high.
    for (QWidget* w = parent_.data(); w; w = w->parentWidget()) {
        TXControlProps* props = ControlPropsOf(w);
        if (props && props->Align() == alClient) {
            sum += w->y();
            continue;
        }
        // A form's client area lies inside the frame it paints (its contents margins).
        const QMargins frame = IsForm(w) ? w->contentsMargins() : QMargins();
        // The height ends at the pen's y, so the last line of text is covered only when a line
        // break follows it.
        const int height = sum + pen_.y() + frame.top() + frame.bottom();
        if (props)
            props->SetBounds(QRect(w->pos(), QSize(w->width(), height)));
        else
            w->resize(w->width(), height);
        break;
    }
    return *this;
}

// Items

QWidget* TXComposableControl::CreateControl(IXComposer& composer, const QString& skin,
                                            QPoint& pos) const {
    QWidget* parent = composer.GetParent();
    return parent ? CreateItemControl(composer, parent, skin, pos) : nullptr;
}

TXComposableLabel TXComposableLabel::CreateWithFont(const QString& text, const QFont& font) {
    TXComposableLabel item(text);
    item.font_ = font;
    return item;
}

QWidget* TXComposableLabel::CreateItemControl(IXComposer& composer, QWidget* parent,
                                              const QString& skin, QPoint& pos) const {
    auto* label = host::Construct<TXLabel>(nullptr, nullptr);
    // Set before PlaceLabel, which settles the label's size and moves the pen by its width.
    if (font_)
        label->setFont(*font_);
    PlaceLabel(label, composer, parent, skin, text_, pos);
    return label;
}

TXComposableLinkLabel TXComposableLinkLabel::CreateWithURL(const QString& text,
                                                           const QString& url) {
    TXComposableLinkLabel item(text, 0);
    item.url_ = url;
    return item;
}

QWidget* TXComposableLinkLabel::CreateItemControl(IXComposer& composer, QWidget* parent,
                                                  const QString& skin, QPoint& pos) const {
    auto* label = host::Construct<TXLinkLabel>(nullptr, nullptr);
    label->SetLink(url_);
    label->SetActionCode(command_);
    label->setCursor(Qt::PointingHandCursor);
    PlaceLabel(label, composer, parent, skin, text_, pos);
    return label;
}

} // namespace XLoom
