#pragma once
// The item model of the list view: items (caption, sub-items, check, image index, group, data
// and insertion order), the groups they are shown in, and the order they are shown in. One
// model serves the report view (groups as parent rows) and the grouped icon views, so that a
// list of many thousand found files is held once and drawn only where it is seen.
#include "appframe/lists/list_sort_key.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace host {
class Object;
}

namespace XLoom {

class TXListItems;

class TXListItem {
public:
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value);
    const QStringList& SubItems() const { return subItems_; }
    void SetSubItems(const QStringList& value);
    // The sub-item at Index, empty beyond the last one.
    QString SubItem(int index) const { return subItems_.value(index); }
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    // Index into the view's large and small image lists; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    int GroupID() const { return groupID_; }
    void SetGroupID(int value);
    host::Object* Data() const { return data_; }
    void SetData(host::Object* value) { data_ = value; }
    // The place the item was added at; the unsorted order.
    int InsertionIndex() const { return insertion_; }

private:
    friend class TXListItems;
    TXListItem(TXListItems* owner, int insertion) : owner_(owner), insertion_(insertion) {}
    TXListItems* owner_;
    int insertion_;
    QString caption_;
    QStringList subItems_;
    bool checked_ = false;
    int imageIndex_ = -1;
    int groupID_ = -1;
    host::Object* data_ = nullptr;
};

struct TXListGroup {
    int GroupID = 0;
    QString Header;
    bool Collapsed = false;
};

// Direction and column of a sort, as handed to the compare procedures.
struct TXSortParam {
    int Direction = 1; // +1 ascending, -1 descending
    int Column = 0;
};
// Negative, 0 or positive as Item1 comes before, with or after Item2.
using TXListCompareProc =
    std::function<int(const TXListItem& item1, const TXListItem& item2, TXSortParam param)>;

// Case-insensitive comparison of the captions, times the direction.
int CompareByCaption(const TXListItem& item1, const TXListItem& item2, TXSortParam param);
// Case-insensitive comparison of the sub-items at Column - 1, times the direction.
int CompareBySubItem(const TXListItem& item1, const TXListItem& item2, TXSortParam param);

class TXListItems : public QAbstractItemModel {
public:
    enum Role { ItemRole = Qt::UserRole + 1, GroupRole, IsGroupRole };

    explicit TXListItems(QObject* parent = nullptr);
    ~TXListItems() override;

    // Appends an item of the group GroupID at the end of the shown order and answers it.
    TXListItem* Add(const QString& caption, int groupID = -1);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // The item by insertion index.
    TXListItem* Item(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    // The items in the order they are shown (insertion indices).
    const std::vector<int>& Order() const { return order_; }

    // Many additions as one change: views lay out once when the last update ends.
    void BeginUpdate();
    void EndUpdate();

    void SetColumnCount(int count);
    int ColumnCount() const { return columns_; }
    void SetHeaders(const QStringList& headers);
    void SetCheckboxes(bool value);
    bool Checkboxes() const { return checkboxes_; }

    // Groups: shown in the order added, each with the items of its id (items of an unknown
    // group in an untitled group at the end). Empty groups are not shown.
    void SetGroupView(bool value);
    bool GroupView() const { return groupView_; }
    void AddGroup(int groupID, const QString& header);
    void ClearGroups();
    const std::vector<TXListGroup>& Groups() const { return groups_; }
    void SetGroupCollapsed(int groupID, bool value);
    bool GroupCollapsed(int groupID) const;

    // A shown section: a group (the untitled one is not Titled) with its items in order.
    struct Section {
        bool Titled = false;
        TXListGroup Group;
        std::vector<int> Items;
    };
    const std::vector<Section>& Sections() const;

    void SetAllChecked(bool value);
    void SetGroupChecked(int groupID, bool value);
    // Called when an item's check changes.
    std::function<void(TXListItem*)> OnItemChecked;
    // Called when Clear has emptied the list; insertion indices start again at 0, so
    // whatever a view kept by insertion index belongs to items that are gone.
    std::function<void()> OnCleared;

    // Stable sort of the shown order by Compare; a comparison that throws counts as equal.
    void Sort(const TXListCompareProc& compare, TXSortParam param);
    // The same by keys: each item's key is taken once (a key that throws is the empty key).
    void SortByKey(const TXListSortKeyProc& key, TXSortParam param);
    // Back to the order the items were added in.
    void SortUnsorted();

    // Model of the report view.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The index of an item in the report model (invalid while the item is in no section).
    QModelIndex IndexOf(const TXListItem* item, int column = 0) const;
    TXListItem* ItemAt(const QModelIndex& index) const;

    // The small picture of an item in the report view; set by the view.
    std::function<QVariant(const TXListItem&)> SmallDecoration;

private:
    friend class TXListItem;
    void itemChanged(TXListItem* item, bool regroup);
    // Order, groups or items changed: the model resets (once, at the end of an update).
    void structureChanged();
    void rebuildSections() const;
    int sectionIndexOfGroup(int groupID) const;

    std::vector<std::unique_ptr<TXListItem>> items_;
    std::vector<int> order_;
    std::vector<TXListGroup> groups_;
    QStringList headers_;
    int columns_ = 1;
    bool checkboxes_ = false;
    bool groupView_ = false;
    int updating_ = 0;
    bool pending_ = false;
    mutable bool sectionsValid_ = false;
    mutable std::vector<Section> sections_;
    // Section and row of each item (by insertion index), for IndexOf.
    mutable std::vector<int> sectionOf_;
    mutable std::vector<int> rowOf_;
};

} // namespace XLoom
