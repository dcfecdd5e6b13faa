#pragma once
// The list view: one item model shown as a report (columns, groups as parent rows) or as
// grouped icons or small icons, with check boxes, image lists, per-item pictures and sorting
// by column clicks through per-column compare procedures. A component: its owner frees it,
// and it has a Name and a Tag like every control of the forms.
#include "appframe/controls/control_props.h"
#include "appframe/lists/grouped_icon_view.h"
#include "appframe/lists/list_items.h"
#include "appframe/lists/list_pictures.h"
#include "core/base/component.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QStackedLayout;
class QTreeView;

namespace XLoom {

class TXReportColumns;

enum class TXViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

enum TXSortDirection : uint8_t { sdNone = 0, sdAscending = 1, sdDescending = 2 };

// How one column sorts: by a compare procedure, or by a key taken once per item, which
// a long list sorts much faster (neither: the column is not sorted).
struct TXListViewSortItem {
    TXListCompareProc Compare;
    TXListSortKeyProc Key;
};

class TXListViewSortCollection {
public:
    void AddCompareHandler(TXListCompareProc compare) {
        items_.push_back({std::move(compare), {}});
    }
    void AddKeyHandler(TXListSortKeyProc key) { items_.push_back({{}, std::move(key)}); }
    int Count() const { return static_cast<int>(items_.size()); }
    // Nullptr beyond the last item.
    const TXListViewSortItem* Item(int index) const {
        return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
    }
    void Clear() { items_.clear(); }

private:
    std::vector<TXListViewSortItem> items_;
};

class TXCustomListView : public QWidget, public XCore::TXComponent, public TXControlProps {
    X_OBJECT(TXCustomListView, XCore::TXComponent)
public:
    ~TXCustomListView() override;

    TXListItems* Items() const { return items_; }
    TXListItem* AddItem(const QString& caption, int groupID = -1);
    void CheckAll();
    void UncheckAll();
    void CheckGroup(int groupID);
    void UncheckGroup(int groupID);

    // Columns of the report view, by caption and width. A column is never narrower than its
    // caption needs (or its samples), and the last one takes the room the others leave.
    void AddColumn(const QString& caption, int width);
    // A new caption for a column (the language changed); nothing for a column not there.
    void SetColumnCaption(int column, const QString& caption);
    // Texts that the column's cells must show whole: the column is at least as wide as the
    // widest of them needs in the list's font, measured again when the font or style changes.
    void SetColumnSamples(int column, const QStringList& samples);
    // The column's width without the room the last column takes: as made or dragged, at
    // least what its caption and samples need.
    int ColumnWidth(int column) const;
    int ColumnCount() const { return items_->ColumnCount(); }

    TXViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TXViewStyle value);
    bool Checkboxes() const { return items_->Checkboxes(); }
    void SetCheckboxes(bool value) { items_->SetCheckboxes(value); }
    bool GroupView() const { return items_->GroupView(); }
    void SetGroupView(bool value);
    void AddGroup(int groupID, const QString& header);

    // Pictures by image index: large for the icon view, small for the others.
    void SetLargeImages(const TXImageList& images);
    void SetSmallImages(const TXImageList& images);
    const TXImageList& LargeImages() const { return large_; }
    const TXImageList& SmallImages() const { return small_; }
    // Pictures drawn per item for the icon view (thumbnails), at most CacheBytes kept.
    void SetPictureSource(TXItemPictureSource source, qint64 cacheBytes);
    TXItemPictureCache& Pictures() { return pictures_; }

    bool ColumnSort() const { return columnSort_; }
    void SetColumnSort(bool value);
    uint8_t SortDirection() const { return sortDirection_; }
    void SetSortDirection(uint8_t value);
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int value);
    // Both at once, sorted once.
    void SetSort(int column, uint8_t direction);
    TXListViewSortCollection& SortItems() { return sortItems_; }
    // Sorts by the sort column and direction (or back to the order of adding).
    void ApplySort();
    // What a click on a column's header does: with ColumnSort on and a sort item for that
    // column, that column becomes the sort column and the direction steps on from the one
    // in force (none, ascending, descending, none), whichever column was sorted before; then
    // OnColumnClick.
    virtual void ColumnClick(int column);

    // The shown sort arrow: the sorted column and direction (sdNone when none is shown).
    int ArrowColumn() const { return arrowColumn_; }
    uint8_t ArrowDirection() const { return arrowDirection_; }

    TXListItem* Selected() const;
    void SetSelected(TXListItem* item);

    std::function<void(int column)> OnColumnClick;
    std::function<void(TXListItem*)> OnItemChecked;
    // A change of the selected item: the item that lost the selection with Selected false,
    // then the item that took it with Selected true. Emptying the list tells nothing (its
    // items are gone) and leaves no item selected.
    std::function<void(TXListItem* item, bool selected)> OnSelectItem;
    // A double click on an item: in a list with check boxes the item's check toggles first.
    // Return and Enter are the window's (its default button); Space toggles the current
    // item's check.
    std::function<void(TXListItem*)> OnDblClick;

    QTreeView* ReportView() const { return report_; }
    TXGroupedIconView* IconView() const { return icons_; }

protected:
    explicit TXCustomListView(host::Component* owner = nullptr, QWidget* parent = nullptr);

private:
    void activate(TXListItem* item);
    void showArrow(int column, uint8_t direction);
    void refreshReport();
    void selectionChanged(TXListItem* item);
    // The list was emptied: what was kept by insertion index is forgotten.
    void itemsCleared();

    TXListItems* items_;
    QStackedLayout* stack_;
    QTreeView* report_;
    TXGroupedIconView* icons_;
    TXReportColumns* columns_;
    TXViewStyle viewStyle_ = TXViewStyle::vsIcon;
    TXImageList large_{{32, 32}, {}};
    TXImageList small_{{16, 16}, {}};
    TXItemPictureCache pictures_;
    bool columnSort_ = false;
    uint8_t sortDirection_ = sdNone;
    int sortColumn_ = 0;
    TXListViewSortCollection sortItems_;
    int arrowColumn_ = -1;
    uint8_t arrowDirection_ = sdNone;
    int selected_ = -1;
    QStringList headers_;
};

// Publishes ColumnSort.
class TXListView : public TXCustomListView {
    X_OBJECT(TXListView, TXCustomListView)
public:
    static void DescribeProperties(host::PropertyList& list);

protected:
    using TXCustomListView::TXCustomListView;
};

} // namespace XLoom
