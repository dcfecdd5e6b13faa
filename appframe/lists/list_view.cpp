/*
 * Shows one item model in two views, a tree for the report and a grouped icon view, stacked so
 * that one is visible at a time. Signals of both views end in the same private methods, which keep
 * the selected item by insertion index and fire the list's events. Sorting runs through ApplySort,
 * which reads the sort column and direction, asks the model to sort and sets the header's arrow.
 * Captions and widths are kept here and in the column helper, and a model reset brings the
 * report's widths, spans and open groups back through refreshReport.
 */
#include "appframe/lists/list_view.h"

#include "appframe/lists/report_columns.h"
#include "appframe/window/event_path.h"
#include "host/property_info.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace XLoom {

namespace {

// The report's rows all take the height of its first row (a long list needs rows of one
// height), which in a grouped list is a group's title: a title row is made as high as an
// item's row needs for its check box, its picture at the view's icon size and its text.
class TXReportRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Rows that are not group titles keep the style's own size. A title takes the larger of its
    // own height and that of an imagined full item: a title of 18 pixels beside items of 22
    // becomes 22.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(TXListItems::IsGroupRole).toBool())
            return size;
        QStyleOptionViewItem item = option;
        item.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator |
                        QStyleOptionViewItem::HasDecoration;
        item.text = QStringLiteral("Xg");
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        size.setHeight(
            std::max(size.height(),
                     style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), option.widget)
                         .height()));
        return size;
    }
};

} // namespace

X_DEFINE_CLASS(TXCustomListView)
X_DEFINE_CLASS_PROPS(TXListView)

void TXListView::DescribeProperties(host::PropertyList& list) {
    list.Add("ColumnSort", &TXListView::ColumnSort, &TXListView::SetColumnSort);
}

// Members are built in the order of their declaration, so the icon view gets a ready items_ and
// the column helper a ready report_. The image lists and the picture cache are declared later,
// which is why their addresses are passed on in the body.
TXCustomListView::TXCustomListView(host::Component* owner, QWidget* parent)
    : QWidget(parent), XCore::TXComponent(owner), TXControlProps(this),
      items_(new TXListItems(this)), stack_(new QStackedLayout(this)), report_(new QTreeView(this)),
      icons_(new TXGroupedIconView(items_, this)), columns_(new TXReportColumns(report_)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    // The first widget added to a stacked layout becomes the current one, so the list starts in
    // the icon view, in step with viewStyle_.
    stack_->addWidget(icons_);
    stack_->addWidget(report_);
    icons_->SetImages(&large_, &small_);
    icons_->SetPictures(&pictures_);

    items_->SmallDecoration = [this](const TXListItem& item) -> QVariant {
        const QPixmap picture = small_.Picture(item.ImageIndex());
        return picture.isNull() ? QVariant() : QVariant(picture);
    };
    items_->OnItemChecked = [this](TXListItem* item) { Fire(OnItemChecked, item); };
    items_->OnCleared = [this] { itemsCleared(); };

    report_->setModel(items_);
    // A view does not own its delegate; the report as parent is what frees it.
    report_->setItemDelegate(new TXReportRowDelegate(report_));
    report_->setUniformRowHeights(true);
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSortingEnabled(false);
    report_->setIconSize(small_.Size);
    report_->header()->setSectionsClickable(true);
    report_->header()->setSortIndicatorShown(false);
    ConnectGuarded(report_->header(), &QHeaderView::sectionClicked, this,
                   [this](int column) { ColumnClick(column); });
    // A reset makes the tree forget its open rows and spans. The view connected itself to the
    // model in setModel above, so it has already reset itself when refreshReport runs.
    connect(items_, &QAbstractItemModel::modelReset, this, [this] { refreshReport(); });
    // Opening and closing a group is written to the model, because the tree's own record is lost
    // at a reset; refreshReport reads it back from there.
    connect(report_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (index.data(TXListItems::IsGroupRole).toBool())
            items_->SetGroupCollapsed(index.data(TXListItems::GroupRole).toInt(), false);
    });
    connect(report_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (index.data(TXListItems::IsGroupRole).toBool())
            items_->SetGroupCollapsed(index.data(TXListItems::GroupRole).toInt(), true);
    });
    connect(report_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (TXListItem* item = items_->ItemAt(index))
            activate(item);
    });
    // The selection model is created by setModel, so this connection has to come after it. Another
    // setModel would bring another selection model, to which nothing here is connected.
    connect(report_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { selectionChanged(items_->ItemAt(index)); });

    icons_->OnCurrentChanged = [this](TXListItem* item) { selectionChanged(item); };
    icons_->OnActivated = [this](TXListItem* item) { activate(item); };
}

// The check changes before the event, so a handler of OnDblClick reads the new state.
void TXCustomListView::activate(TXListItem* item) {
    if (Checkboxes())
        item->SetChecked(!item->Checked());
    Fire(OnDblClick, item);
}

TXCustomListView::~TXCustomListView() {
    // The layout goes first: taking the shown view out of it would show the other view and
    // lay out every visible owner, also an owner that is being torn down around this list.
    delete stack_;
    // The report's columns stop watching it before it goes: nothing asks a view that is
    // being destroyed.
    delete columns_;
    // The views go before the model they show.
    delete report_;
    // This view was given the addresses of large_, small_ and pictures_, which are destroyed after
    // this body, so it has to end here.
    delete icons_;
}

TXListItem* TXCustomListView::AddItem(const QString& caption, int groupID) {
    return items_->Add(caption, groupID);
}

void TXCustomListView::CheckAll() {
    items_->SetAllChecked(true);
}

void TXCustomListView::UncheckAll() {
    items_->SetAllChecked(false);
}

void TXCustomListView::CheckGroup(int groupID) {
    items_->SetGroupChecked(groupID, true);
}

void TXCustomListView::UncheckGroup(int groupID) {
    items_->SetGroupChecked(groupID, false);
}

void TXCustomListView::AddColumn(const QString& caption, int width) {
    headers_ << caption;
    columns_->Add(width);
    items_->SetHeaders(headers_);
    // The caption must already be in the model: Measure reads it back through the header's model
    // to find the width it needs.
    columns_->Measure();
    refreshReport();
}

void TXCustomListView::SetColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= headers_.size())
        return;
    headers_[column] = caption;
    items_->SetHeaders(headers_);
    // The column's own width is untouched by a new caption. With an own width of 60, a caption
    // needing 80 shows the column at 80, and a later one needing 50 brings it back to 60.
    columns_->Measure();
}

void TXCustomListView::SetColumnSamples(int column, const QStringList& samples) {
    columns_->SetSamples(column, samples);
}

int TXCustomListView::ColumnWidth(int column) const {
    return columns_->Width(column);
}

void TXCustomListView::SetViewStyle(TXViewStyle value) {
    viewStyle_ = value;
    if (value == TXViewStyle::vsReport) {
        stack_->setCurrentWidget(report_);
        return;
    }
    // Both vsSmallIcon and vsList end in the small icon mode.
    icons_->SetMode(value == TXViewStyle::vsIcon ? TXGroupedIconView::Mode::Icon
                                                 : TXGroupedIconView::Mode::SmallIcon);
    stack_->setCurrentWidget(icons_);
}

void TXCustomListView::SetGroupView(bool value) {
    items_->SetGroupView(value);
    // The top rows of a grouped report are groups that fold, so they need the branch handles a
    // flat list does without.
    report_->setRootIsDecorated(value);
}

void TXCustomListView::AddGroup(int groupID, const QString& header) {
    items_->AddGroup(groupID, header);
}

void TXCustomListView::SetLargeImages(const TXImageList& images) {
    large_ = images;
    // The pointers are the ones given in the constructor; the call is repeated because the list
    // behind them has changed.
    icons_->SetImages(&large_, &small_);
}

void TXCustomListView::SetSmallImages(const TXImageList& images) {
    small_ = images;
    report_->setIconSize(small_.Size);
    icons_->SetImages(&large_, &small_);
    // The model reads small_ through SmallDecoration when asked and sends no signal for this
    // assignment, so the visible rows are repainted by hand.
    report_->viewport()->update();
}

void TXCustomListView::SetPictureSource(TXItemPictureSource source, qint64 cacheBytes) {
    pictures_.SetMaxBytes(cacheBytes);
    pictures_.SetSource(std::move(source));
    icons_->viewport()->update();
}

void TXCustomListView::refreshReport() {
    columns_->Fit();
    if (!items_->GroupView())
        return;
    // Group rows span the columns and open as their group was left.
    const auto& sections = items_->Sections();
    // A section's position in the list is its top row in the model. A section without a title is
    // opened whatever its state, since it offers no title to open it by.
    for (size_t s = 0; s < sections.size(); ++s) {
        const int row = static_cast<int>(s);
        report_->setFirstColumnSpanned(row, QModelIndex(), true);
        report_->setExpanded(
            items_->index(row, 0),
            !(sections[s].Titled && items_->GroupCollapsed(sections[s].Group.GroupID)));
    }
}

// Forgets the sort without sorting: the rows stay in the order they have. The next click on a
// sortable column starts at ascending, since (0 + 1) % 3 is 1.
void TXCustomListView::SetColumnSort(bool value) {
    columnSort_ = value;
    showArrow(-1, sdNone);
    sortColumn_ = 0;
    sortDirection_ = sdNone;
}

void TXCustomListView::SetSortDirection(uint8_t value) {
    sortDirection_ = value;
    ApplySort();
}

void TXCustomListView::SetSortColumn(int value) {
    sortColumn_ = value;
    ApplySort();
}

void TXCustomListView::SetSort(int column, uint8_t direction) {
    sortColumn_ = column;
    sortDirection_ = direction;
    ApplySort();
}

void TXCustomListView::ApplySort() {
    // Cleared first, so that the early returns below leave no arrow. Without a usable sort item
    // the rows also keep the order of the last sort.
    showArrow(-1, sdNone);
    if (sortDirection_ == sdNone) {
        items_->SortUnsorted();
        return;
    }
    // A column without a sort item sorts nothing (and shows no arrow).
    const TXListViewSortItem* sortItem = sortItems_.Item(sortColumn_);
    if (!sortItem || (!sortItem->Compare && !sortItem->Key))
        return;
    const TXSortParam param{sortDirection_ == sdDescending ? -1 : 1, sortColumn_};
    showArrow(sortColumn_, sortDirection_);
    // A key wins when a sort item has both a key and a compare procedure.
    if (sortItem->Key)
        items_->SortByKey(sortItem->Key, param);
    else
        items_->Sort(sortItem->Compare, param);
}

void TXCustomListView::ColumnClick(int column) {
    if (columnSort_ && column >= 0 && column < sortItems_.Count()) {
        // The direction steps on from where it stands (none, ascending, descending, none),
        // whichever column it was on.
        sortColumn_ = column;
        // From descending the step is (2 + 1) % 3 = 0, which puts the rows back in the order of
        // adding. The column was set directly above, so the list is sorted once.
        SetSortDirection(static_cast<uint8_t>((sortDirection_ + 1) % 3));
    } else {
        // The header keeps the arrow it showed before the click.
        showArrow(arrowColumn_, arrowDirection_);
    }
    // Fired for sortable and other columns alike, after the sort, so a handler sees the new order.
    Fire(OnColumnClick, column);
}

// Column and direction are kept consistent: no direction means column -1, and a negative column
// means no direction. ColumnClick relies on these two fields to put the arrow back.
void TXCustomListView::showArrow(int column, uint8_t direction) {
    arrowColumn_ = direction == sdNone ? -1 : column;
    arrowDirection_ = direction == sdNone || column < 0 ? uint8_t(sdNone) : direction;
    QHeaderView* header = report_->header();
    header->setSortIndicatorShown(arrowDirection_ != sdNone);
    // The header draws Qt's ascending order as a downward arrow; an ascending list shows the
    // arrow pointing up.
    if (arrowDirection_ != sdNone)
        header->setSortIndicator(arrowColumn_, arrowDirection_ == sdAscending ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder);
}

TXListItem* TXCustomListView::Selected() const {
    // An index outside the model's items gives null, as does -1 for no selection.
    return selected_ >= 0 && selected_ < items_->Count() ? items_->Item(selected_) : nullptr;
}

void TXCustomListView::SetSelected(TXListItem* item) {
    icons_->SetCurrent(item);
    const QModelIndex index = items_->IndexOf(item);
    if (index.isValid())
        report_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    else
        report_->selectionModel()->clear();
    // Moving the current row has usually reported the change already; this call then finds the
    // same index and returns. It still counts when the views had nothing to report.
    selectionChanged(item);
}

void TXCustomListView::selectionChanged(TXListItem* item) {
    const int now = item ? item->InsertionIndex() : -1;
    if (now == selected_)
        return;
    TXListItem* before = Selected();
    // Set before the icon view is told, so that a report coming back from it meets the check above
    // and ends there. The item that loses the selection has to be fetched before this line.
    selected_ = now;
    if (icons_->Current() != item)
        icons_->SetCurrent(item);
    if (before)
        Fire(OnSelectItem, before, false);
    if (item)
        Fire(OnSelectItem, item, true);
}

void TXCustomListView::itemsCleared() {
    // An index kept past this point would name another item once the list is filled again: index 3
    // would then be whichever item is added fourth.
    selected_ = -1;
    icons_->ForgetCurrent();
    pictures_.Clear();
}

} // namespace XLoom
