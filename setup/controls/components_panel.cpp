/*
 * Builds the rows from child controls and keeps them placed. Titles and check rows share rows_ in
 * display order, while checks_ maps a check row's public number to its place there, so the two
 * lists must change together. Clicks on a label are passed to its box, and a box's click ends in
 * boxClicked, which reports it or undoes it. Whatever changes the rows or the width calls arrange,
 * which measures the labels, places the controls and sets the panel's own height.
 */
#include "setup/controls/components_panel.h"

#include "setup/controls/components_layout.h"

#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "core/files/screen_metrics.h"

#include <QResizeEvent>

namespace XInstall {

X_DEFINE_CLASS(TXComponentsPanel)

namespace {

// The side of a check row's box at 96 dots per inch: the height of a check box line.
constexpr int kBoxSide = 17;

} // namespace

void TXComponentsPanel::AfterConstruction() {
    TXPanel::AfterConstruction();
    SetBevelOuter(XLoom::bvNone);
    SetShowCaption(false);
}

TXLabel* TXComponentsPanel::addLabel(const QString& text, bool title) {
    // The number is the count of rows so far, which is the index the new row will get; the label
    // must therefore be made before the row is appended.
    auto* label = XLoom::MakeControl<TXLabel>(
        this, this, QStringLiteral("%1%2").arg(title ? "Title" : "Label").arg(rows_.size()));
    if (title) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->SetMinimizeType(miEndEllipsis);
        label->SetVerticalAutoSize(true);
    } else {
        label->SetWordWrap(true);
        label->SetMinimizeType(miHeight);
    }
    label->SetCaption(text);
    return label;
}

void TXComponentsPanel::AddTitle(const QString& text, host::Object* object) {
    rows_.append({addLabel(text, true), nullptr, object});
    arrange();
}

void TXComponentsPanel::addCheckRow(const QString& text, bool checked, bool required,
                                    host::Object* object) {
    auto* box =
        XLoom::MakeControl<TXCheckBox>(this, this, QStringLiteral("Box%1").arg(rows_.size()));
    box->SetChecked(checked || required);
    // The label beside the box shows the caption; the box keeps it for screen readers.
    box->setAccessibleName(text);
    // Qt sends clicked for a user's click or a call of click(), not when code sets the check
    // state, so the initial state is not reported as a change.
    XLoom::ConnectGuarded(box, &QCheckBox::clicked, this,
                          [this, box, required] { boxClicked(box, required); });
    TXLabel* label = addLabel(text, false);
    label->OnClick = TXNotifyEventHandler(this, &TXComponentsPanel::labelClicked);
    // Stored before the append, while the size still equals the new row's index.
    checks_.append(int(rows_.size()));
    rows_.append({label, box, object});
    arrange();
}

void TXComponentsPanel::AddCheck(const QString& text, bool checked, host::Object* object) {
    addCheckRow(text, checked, false, object);
}

void TXComponentsPanel::AddRequired(const QString& text, host::Object* object) {
    addCheckRow(text, true, true, object);
}

void TXComponentsPanel::boxClicked(TXCheckBox* box, bool required) {
    if (required) {
        // The click has already toggled the box, so it is checked again and nothing is reported.
        box->SetChecked(true);
        return;
    }
    // The box is looked up on the click, and the number reported counts check rows: with a title,
    // two checks, a title and a check, checks_ is {1, 2, 4} and the last box reports 2.
    for (int row = 0; row < checks_.size(); ++row)
        if (rows_[checks_[row]].Box == box)
            XLoom::Fire(OnCheckChanged, this, row);
}

void TXComponentsPanel::labelClicked(host::Object* label) {
    for (const Row& row : rows_)
        if (row.Box && row.Label == label && row.Box->isEnabled())
            row.Box->click();
}

void TXComponentsPanel::Clear() {
    for (Row& row : rows_) {
        if (row.Box)
            row.Box->Free();
        if (row.Label)
            row.Label->Free();
    }
    rows_.clear();
    checks_.clear();
    // With no rows left the panel shrinks to its top and bottom margins, 4 + 4 pixels at 96 dpi.
    arrange();
}

bool TXComponentsPanel::IsChecked(int row) const {
    const TXCheckBox* box = CheckBox(row);
    return box && box->Checked();
}

host::Object* TXComponentsPanel::CheckObject(int row) const {
    // A row number outside checks_ gives null, which IsChecked relies on to answer false.
    return row >= 0 && row < checks_.size() ? rows_[checks_[row]].Object : nullptr;
}

TXCheckBox* TXComponentsPanel::CheckBox(int row) const {
    return row >= 0 && row < checks_.size() ? rows_[checks_[row]].Box.data() : nullptr;
}

TXLabel* TXComponentsPanel::CheckLabel(int row) const {
    return row >= 0 && row < checks_.size() ? rows_[checks_[row]].Label.data() : nullptr;
}

QList<TXLabel*> TXComponentsPanel::TitleLabels() const {
    QList<TXLabel*> titles;
    for (const Row& row : rows_)
        if (!row.Box)
            titles << row.Label.data();
    return titles;
}

void TXComponentsPanel::resizeEvent(QResizeEvent* event) {
    TXPanel::resizeEvent(event);
    // Height changes are passed over: arrange sets the height itself, and the rows depend on the
    // width alone.
    if (event->size().width() != event->oldSize().width())
        arrange();
}

void TXComponentsPanel::SetRowsWidth(int width) {
    SetBounds(QRect(x(), y(), width, height()));
    // Called directly because a hidden panel gets no resize event yet; if one did come, the rows
    // are just placed a second time.
    arrange();
}

void TXComponentsPanel::arrange() {
    // The SetBounds call at the end can bring a resize event back here, and the flag stops that
    // nested run.
    if (arranging_)
        return;
    arranging_ = true;
    QList<bool> titles;
    for (const Row& row : rows_)
        titles << !row.Box;
    const auto labelHeight = [this](int row, int width) {
        TXLabel* label = rows_[row].Label;
        // The width has to be set first, since a wrapped label's height follows from it. This
        // changes the real label; its final position comes in the loop below.
        label->SetBounds(QRect(label->x(), label->y(), width, label->height()));
        label->AdjustBounds();
        return label->height();
    };
    const TXComponentsLayout layout = LayoutComponentRows(
        titles, width(), XCore::ScaleDPI(kBoxSide), labelHeight, &XCore::ScaleDPI);
    for (int row = 0; row < rows_.size(); ++row) {
        // The layout has one place for each entry of titles, so rows_ and layout.Rows share their
        // indices. The measuring callback must not add or remove rows.
        const TXComponentRowPlace& place = layout.Rows[row];
        rows_[row].Label->SetBounds(place.Label);
        if (rows_[row].Box)
            rows_[row].Box->SetBounds(place.Box);
    }
    SetBounds(QRect(x(), y(), width(), layout.Height));
    arranging_ = false;
}

} // namespace XInstall
