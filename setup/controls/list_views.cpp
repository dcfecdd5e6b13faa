/*
 * Adds three behaviours to the base views: sorting by column clicks, taking dropped files, and
 * check boxes throughout a tree. The list pairs each column with the sort item of the same index,
 * so sort items have to be added in column order. The drop list applies the same file test while
 * dragging and at the drop. The tree handles existing items when the setting changes and later
 * ones through its model's rowsInserted signal.
 */
#include "setup/controls/list_views.h"

#include "setup/base/xshell_utils.h"

#include "appframe/window/event_path.h"

#include <QDropEvent>
#include <QMimeData>

#include <functional>

namespace XInstall {

namespace {

int CompareByData(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    // std::less gives a consistent order even for pointers to unrelated objects, which the plain <
    // operator does not promise. Equal pointers compare as 0.
    const std::less<const host::Object*> before;
    const int order = before(item1.Data(), item2.Data())   ? -1
                      : before(item2.Data(), item1.Data()) ? 1
                                                           : 0;
    // A Direction of -1 turns the order round: 1 becomes -1, and 0 stays 0.
    return order * param.Direction;
}

bool HoldsFiles(const QMimeData* data) {
    return data && !DroppedFiles(*data).isEmpty();
}

} // namespace

void TXCustomListView::AddSortItem(TXListCompareProc compare) {
    SortItems().AddCompareHandler(compare ? std::move(compare) : TXListCompareProc(CompareByData));
}

void TXCustomListView::ColumnClick(int column) {
    // Columns without a sort item are left to the base class; OnColumnClick is not fired from here
    // for them.
    if (!ColumnSort() || column < 0 || column >= SortItems().Count()) {
        XLoom::TXCustomListView::ColumnClick(column);
        return;
    }
    const bool sameColumn = column == SortColumn() && SortDirection() != XLoom::sdNone;
    // Steps through three values and wraps: a direction of 2 gives 3 % 3 = 0. A column whose
    // direction is sdNone counts as unsorted and starts at ascending.
    const auto next = sameColumn ? uint8_t((SortDirection() + 1) % 3) : uint8_t(XLoom::sdAscending);
    SetSortColumn(column);
    SetSortDirection(next);
    XLoom::Fire(OnColumnClick, column);
}

TXCustomDropListView::TXCustomDropListView(QWidget* parent) : TXCustomListView(parent) {}

void TXCustomDropListView::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptFiles() && HoldsFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TXCustomDropListView::dragMoveEvent(QDragMoveEvent* event) {
    // Answered again for each move, since Qt asks for acceptance during the move as well as on
    // entry.
    if (AcceptFiles() && HoldsFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TXCustomDropListView::dropEvent(QDropEvent* event) {
    const QStringList files =
        AcceptFiles() && event->mimeData() ? DroppedFiles(*event->mimeData()) : QStringList();
    // Reached also when AcceptFiles is off or there is no mime data, as both give an empty list;
    // OnDropFiles therefore receives at least one file.
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    XLoom::Fire(OnDropFiles, this, files);
}

TXCustomTreeView::TXCustomTreeView(QWidget* parent)
    : QTreeWidget(parent), XLoom::TXControlProps(this) {
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!checkBoxes_)
                    return;
                // Top-level rows have an invalid parent index, which gives no item here; such rows
                // are fetched with topLevelItem instead.
                QTreeWidgetItem* owner = itemFromIndex(parent);
                for (int row = first; row <= last; ++row)
                    giveCheckBoxes(owner ? owner->child(row) : topLevelItem(row));
            });
}

void TXCustomTreeView::SetCheckBoxes(bool value) {
    if (value == checkBoxes_)
        return;
    checkBoxes_ = value;
    for (int i = 0; i < topLevelItemCount(); ++i)
        giveCheckBoxes(topLevelItem(i));
}

void TXCustomTreeView::giveCheckBoxes(QTreeWidgetItem* item) {
    if (!item)
        return;
    // An empty QVariant removes the box itself, and the checked state is lost with it. When
    // turning boxes on, only items without a state get one, so an item added already checked stays
    // checked.
    if (!checkBoxes_)
        item->setData(0, Qt::CheckStateRole, QVariant());
    else if (item->data(0, Qt::CheckStateRole).isNull()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The signal names only the topmost inserted rows, so children that came along with an item
    // are reached by this recursion.
    for (int i = 0; i < item->childCount(); ++i)
        giveCheckBoxes(item->child(i));
}

} // namespace XInstall
