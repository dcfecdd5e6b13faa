/*
 * Places controls from row descriptions and keeps the list of what was built, from which captions,
 * button widths and tab order are worked out later. Setting the captions also rearranges the
 * button rows, since a button's width depends on its text. The tab order is derived from where the
 * controls stand at that moment, container by container, so it has to be set again after controls
 * have moved.
 */
#include "appframe/forms/control_rows.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/language/language.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace XLoom {

namespace {

// Between a button's caption and the edges of its face, on both sides together.
constexpr int kCaptionAir = 4;

// The width Button needs to show its caption whole: its designed width, or as much more as
// its text (with a little air on either side, so that it never touches the face's edge) is
// wider than the room the style leaves for it at that width.
int NeededWidth(const TXButton& button, int designedWidth) {
    QStyleOptionButton option;
    option.initFrom(&button);
    // The room is measured at the designed width, not the present one, so repeated calls do not
    // add growth to growth.
    option.rect = QRect(0, 0, designedWidth, button.height());
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The mnemonic flag keeps the & of a shortcut out of the width, and the huge rectangle keeps
    // the text from being limited by it.
    const int wanted =
        QFontMetrics(button.font())
            .boundingRect(QRect(0, 0, 0x7FFFFF, 0x7FFFFF), Qt::TextShowMnemonic, button.text())
            .width() +
        Scaled(kCaptionAir);
    // With a designed width of 75 of which the style leaves 67 for text, a text needing 80 with
    // its air gives 75 + 13 = 88; one needing 60 keeps 75.
    return designedWidth + std::max(0, wanted - room.width());
}

bool TakesTab(const QWidget* widget) {
    // Tests the Tab bit alone, so strong and wheel focus pass as well, while click focus does not.
    return widget->focusPolicy() & Qt::TabFocus;
}

// The widgets inside Container that take Tab, in the order the keyboard meets them now (a
// frame docked into the container keeps the order it was given).
QList<QWidget*> FocusablesInside(const QWidget* container) {
    QList<QWidget*> found;
    QWidget* window = container->window();
    // The focus chain is a ring that leads back to the window, which ends the walk; meeting a
    // widget already collected ends it too.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (found.contains(w))
            break;
        if (TakesTab(w) && container->isAncestorOf(w))
            found << w;
    }
    return found;
}

QRect LogicalPlace(const QWidget* control) {
    const TXControlProps* props = ControlPropsOf(control);
    return props ? props->Bounds() : control->geometry();
}

} // namespace

QString TXRowText::Text() const {
    // A language text wins over a fixed one, and with neither the text is empty.
    if (Id)
        return LgText(Id);
    return Fixed ? QString::fromUtf8(Fixed) : QString();
}

QString ControlCaption(const QWidget* control) {
    if (auto* label = dynamic_cast<const TXCustomLabel*>(control))
        return label->Caption();
    if (auto* container = dynamic_cast<const TXSkinnedContainer*>(control))
        return container->Caption();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return QString();
}

void SetControlCaption(QWidget* control, const QString& caption) {
    // The kinds are tried in the same order as in ControlCaption, so a caption is read back from
    // where it was set. Other controls are left unchanged.
    if (auto* label = dynamic_cast<TXCustomLabel*>(control))
        label->SetCaption(caption);
    else if (auto* container = dynamic_cast<TXSkinnedContainer*>(control))
        container->SetCaption(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(caption);
}

// The button row

TXButtonRow::TXButtonRow(TXControlRows* rows, QWidget* container)
    : rows_(rows), container_(container), builtWidth_(container->width()) {}

TXButton* TXButtonRow::Add(const TXRow& row) {
    // Added through the rows, so the button also takes part in captions and tab order, then
    // remembered here for its width.
    TXButton* button = rows_->Add<TXButton>(container_, row);
    remember(button, row, Sizing::Caption);
    return button;
}

void TXButtonRow::remember(QWidget* control, const TXRow& row, Sizing sizing) {
    // The scaled design place is kept unchanged, and each Arrange starts from it, so rearranging
    // many times does not make the row drift.
    entries_.push_back({control, Scaled(row.Place), row.Anchors, sizing});
}

void TXButtonRow::Arrange() {
    if (!container_)
        return;
    // The right end of the row moves with the container's width since it was built; the row
    // stays at the height its anchors keep it at.
    const int shift = container_->width() - builtWidth_;
    QList<TXRowButton> controls;
    for (const Entry& entry : entries_) {
        TXRowButton control{entry.Designed, entry.Anchors, 0, entry.How == Sizing::Fill};
        // Only controls held to the right alone move. If the container was built 400 wide and is
        // now 460, a button designed at 300 starts from 360, while one anchored left, or on both
        // sides, starts from its designed place.
        if ((entry.Anchors & akRight) && !(entry.Anchors & akLeft))
            control.Designed.translate(shift, 0);
        if (const TXControlProps* props = ControlPropsOf(entry.Control))
            control.Designed.moveTop(props->Bounds().top());
        if (auto* button = dynamic_cast<const TXButton*>(entry.Control.data());
            button && entry.How == Sizing::Caption)
            control.Needed = NeededWidth(*button, entry.Designed.width());
        else if (entry.Control && entry.How == Sizing::Content)
            control.Needed = entry.Control->sizeHint().width();
        // Added even when the control is gone, because the places that come back are matched to
        // the entries by index.
        controls << control;
    }
    const QList<QRect> places = ArrangeButtonRow(controls);
    for (size_t i = 0; i < entries_.size(); ++i) {
        TXControlProps* props = ControlPropsOf(entries_[i].Control);
        if (props && props->Bounds() != places[int(i)])
            props->SetBounds(places[int(i)]);
    }
}

// The rows

TXControlRows::TXControlRows(host::Component* owner) : owner_(owner) {}

TXControlRows::~TXControlRows() = default;

void TXControlRows::place(QWidget* parent, QWidget* control, const TXRow& row) {
    built_.push_back({row, control, parent});
    // The controls of a container keep their anchors and alignment through its layout.
    if (!parent->layout())
        new TXAlignLayout(parent);
    TXControlProps* props = ControlPropsOf(control);
    // An aligned control takes just its size from the row; its position comes from the layout and
    // its anchors are not used. Otherwise the bounds go first, as the anchors are measured from
    // them.
    if (row.Align != alNone) {
        control->resize(Scaled(row.Place.size()));
        props->SetAlign(row.Align);
    } else {
        props->SetBounds(Scaled(row.Place));
        props->SetAnchors(row.Anchors);
    }
}

TXButtonRow* TXControlRows::AddButtonRow(QWidget* container) {
    if (!container->layout())
        new TXAlignLayout(container);
    // The rows own the button row, and the pointer handed out stays valid when more are added,
    // because the list moves only the owning pointers.
    buttonRows_.push_back(std::unique_ptr<TXButtonRow>(new TXButtonRow(this, container)));
    return buttonRows_.back().get();
}

void TXControlRows::SetCaptions() const {
    // Rows without a caption are skipped, so an edit field built without one keeps what was typed
    // when the language changes.
    for (const TXBuiltRow& row : built_)
        if (row.Control && !row.Row.Caption.IsEmpty())
            SetControlCaption(row.Control, row.Row.Caption.Text());
    // Widths can be worked out only once the new texts are in place.
    ArrangeButtons();
}

void TXControlRows::ArrangeButtons() const {
    for (const auto& row : buttonRows_)
        row->Arrange();
}

void TXControlRows::appendChain(const QWidget* container, QList<QWidget*>& chain) const {
    QList<QWidget*> controls;
    QList<QRect> places;
    for (const TXBuiltRow& row : built_)
        if (row.Control && row.Parent == container) {
            // Both lists grow together, since ReadingOrder answers with indexes that are used on
            // the controls as well.
            controls << row.Control;
            places << LogicalPlace(row.Control);
        }
    for (int i : ReadingOrder(places)) {
        QWidget* control = controls[i];
        const bool holdsRows = std::any_of(
            built_.begin(), built_.end(), [&](const TXBuiltRow& r) { return r.Parent == control; });
        // A control that takes Tab comes before whatever it contains. If it holds rows of its own,
        // they follow at this point in their own reading order, before its next neighbour.
        if (TakesTab(control))
            chain << control;
        if (holdsRows) {
            appendChain(control, chain);
        } else if (!TakesTab(control)) {
            // A container without rows, such as a docked frame, contributes its inner widgets in
            // the order they already have.
            chain << FocusablesInside(control);
        }
    }
}

QList<QWidget*> TXControlRows::TabChain() const {
    QList<QWidget*> chain;
    QList<const QWidget*> roots;
    for (const TXBuiltRow& row : built_) {
        // A root is a parent that is not itself a built control. With a panel on a page and an
        // edit on the panel, only the page is a root; the edit is reached through the panel and so
        // appears once.
        const bool parentIsRow =
            std::any_of(built_.begin(), built_.end(),
                        [&](const TXBuiltRow& r) { return r.Control == row.Parent; });
        if (row.Parent && !parentIsRow && !roots.contains(row.Parent.data()))
            roots << row.Parent.data();
    }
    for (const QWidget* root : roots)
        appendChain(root, chain);
    return chain;
}

void TXControlRows::SetTabOrder() const {
    ChainTabOrder(TabChain());
}

void ChainTabOrder(const QList<QWidget*>& chain) {
    QWidget* previous = nullptr;
    for (QWidget* widget : chain) {
        // Skipped widgets do not break the chain: for an edit, a label without Tab and a button,
        // the edit is linked straight to the button.
        if (!widget || !TakesTab(widget))
            continue;
        // Qt expects the pairs in sequence, first to second and then second to third, each
        // starting where the last one ended.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace XLoom
