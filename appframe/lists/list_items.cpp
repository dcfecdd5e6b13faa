/*
 * Keeps list items in the order they were added and serves them to Qt views, flat or under group
 * rows. The shown order is a separate list of insertion indices, so sorting leaves the items
 * themselves in place. Sections, and the maps from an item to its section and row, are derived
 * from items, groups and order, and are rebuilt on the next request once marked stale. A change to
 * an item announces its row; a change of structure resets the model, at the outermost EndUpdate if
 * an update is open. Add inserts a single row where it can, and Clear resets at once.
 */
#include "appframe/lists/list_items.h"

#include <QFont>

#include <algorithm>
#include <unordered_map>

namespace XLoom {

namespace {

// A comparison that fails counts as equal: the sort goes on and nothing leaves it.
int SafeCompare(const TXListCompareProc& compare, const TXListItem& a, const TXListItem& b,
                TXSortParam param) {
    try {
        return compare(a, b, param);
    } catch (...) {
        return 0;
    }
}

TXListSortKey SafeKey(const TXListSortKeyProc& key, const TXListItem& item, int column) {
    try {
        return key(item, column);
    } catch (...) {
        return {};
    }
}

} // namespace

int CompareByCaption(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    return QString::compare(item1.Caption(), item2.Caption(), Qt::CaseInsensitive) *
           param.Direction;
}

int CompareBySubItem(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    // Column 1 shows sub-item 0. Column 0 gives index -1, which reads as empty for both items, so
    // all compare equal; a missing sub-item reads as empty too.
    const int at = param.Column - 1;
    return QString::compare(item1.SubItem(at), item2.SubItem(at), Qt::CaseInsensitive) *
           param.Direction;
}

void TXListItem::SetCaption(const QString& value) {
    if (caption_ == value)
        return;
    // Set before the owner is told, because views read the value back through data() while the
    // signal runs.
    caption_ = value;
    owner_->itemChanged(this, false);
}

void TXListItem::SetSubItems(const QStringList& value) {
    if (subItems_ == value)
        return;
    subItems_ = value;
    owner_->itemChanged(this, false);
}

void TXListItem::SetChecked(bool value) {
    if (checked_ == value)
        return;
    checked_ = value;
    owner_->itemChanged(this, false);
    // This runs during an update as well, when itemChanged sends no signal. Setting the value the
    // item already has reaches neither.
    if (owner_->OnItemChecked)
        owner_->OnItemChecked(this);
}

void TXListItem::SetImageIndex(int value) {
    if (imageIndex_ == value)
        return;
    imageIndex_ = value;
    owner_->itemChanged(this, false);
}

void TXListItem::SetGroupID(int value) {
    if (groupID_ == value)
        return;
    groupID_ = value;
    // In group view another id can move the item to another section, which refreshing its row
    // would not show, hence the regroup.
    owner_->itemChanged(this, true);
}

TXListItems::TXListItems(QObject* parent) : QAbstractItemModel(parent) {}

TXListItems::~TXListItems() = default;

TXListItem* TXListItems::Add(const QString& caption, int groupID) {
    const int insertion = Count();
    items_.emplace_back(new TXListItem(this, insertion));
    order_.push_back(insertion);
    TXListItem* item = items_.back().get();
    item->caption_ = caption;
    item->groupID_ = groupID;
    // sectionIndexOfGroup reads sections_ as it stands, so it may be asked only while the sections
    // are current. Otherwise the next rebuild places the item, which order_ already lists.
    if (updating_ > 0 || !sectionsValid_) {
        structureChanged();
        return item;
    }
    // A new item joins the end of its section; when there is no such section yet the model
    // resets.
    const int section = sectionIndexOfGroup(item->groupID_);
    if (section < 0) {
        structureChanged();
        return item;
    }
    Section& s = sections_[static_cast<size_t>(section)];
    const int row = static_cast<int>(s.Items.size());
    const QModelIndex parentIndex =
        groupView_ ? createIndex(section, 0, quintptr(0)) : QModelIndex();
    // This must match what rebuildSections would give: the new index is last in order_, so it is
    // last in its section too. sectionOf_ and rowOf_ each grow by one to stay as long as items_.
    beginInsertRows(parentIndex, row, row);
    s.Items.push_back(insertion);
    sectionOf_.push_back(section);
    rowOf_.push_back(row);
    endInsertRows();
    return item;
}

void TXListItems::Clear() {
    // At once, also during an update: no view may reach an item that is gone.
    beginResetModel();
    items_.clear();
    order_.clear();
    // The old sections list indices that are gone, so they must be stale before endResetModel
    // makes the views ask again.
    sectionsValid_ = false;
    endResetModel();
    if (OnCleared)
        OnCleared();
}

void TXListItems::BeginUpdate() {
    ++updating_;
}

void TXListItems::EndUpdate() {
    // Without an open update this does nothing. Nested updates only count down: after two
    // BeginUpdate calls the first EndUpdate takes updating_ from 2 to 1 and returns.
    if (updating_ == 0 || --updating_ > 0)
        return;
    if (std::exchange(pending_, false)) {
        sectionsValid_ = false;
        beginResetModel();
        endResetModel();
    }
}

void TXListItems::SetColumnCount(int count) {
    count = std::max(1, count);
    if (count == columns_)
        return;
    columns_ = count;
    structureChanged();
}

void TXListItems::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    SetColumnCount(static_cast<int>(headers.size()));
    // SetColumnCount resets only when the number changes, so new texts for the same number of
    // columns need this signal.
    emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void TXListItems::SetCheckboxes(bool value) {
    if (checkboxes_ == value)
        return;
    checkboxes_ = value;
    structureChanged();
}

void TXListItems::SetGroupView(bool value) {
    if (groupView_ == value)
        return;
    groupView_ = value;
    structureChanged();
}

void TXListItems::AddGroup(int groupID, const QString& header) {
    // Adding a known id changes its header in place and keeps its position and collapsed state, so
    // an id occurs at most once in groups_.
    for (TXListGroup& group : groups_)
        if (group.GroupID == groupID) {
            group.Header = header;
            structureChanged();
            return;
        }
    groups_.push_back({groupID, header, false});
    structureChanged();
}

void TXListItems::ClearGroups() {
    groups_.clear();
    structureChanged();
}

void TXListItems::SetGroupCollapsed(int groupID, bool value) {
    for (TXListGroup& group : groups_)
        if (group.GroupID == groupID)
            group.Collapsed = value;
    // Sections hold copies of their group, so the copies are set too, without a rebuild or a model
    // signal. Titled is tested first because the untitled section carries a default group whose
    // GroupID is 0.
    for (Section& section : sections_)
        if (section.Titled && section.Group.GroupID == groupID)
            section.Group.Collapsed = value;
}

bool TXListItems::GroupCollapsed(int groupID) const {
    for (const TXListGroup& group : groups_)
        if (group.GroupID == groupID)
            return group.Collapsed;
    return false;
}

const std::vector<TXListItems::Section>& TXListItems::Sections() const {
    if (!sectionsValid_)
        rebuildSections();
    return sections_;
}

int TXListItems::sectionIndexOfGroup(int groupID) const {
    if (!groupView_)
        return sections_.empty() ? -1 : 0;
    // The untitled section holds the items of every unknown group.
    const bool known = std::any_of(groups_.begin(), groups_.end(),
                                   [&](const TXListGroup& g) { return g.GroupID == groupID; });
    // With groups 5 and 7, id 9 finds the untitled section, if there is one. Id 7 finds its own
    // section, or -1 while that group is empty and so has none.
    for (size_t i = 0; i < sections_.size(); ++i)
        if (known ? sections_[i].Titled && sections_[i].Group.GroupID == groupID
                  : !sections_[i].Titled)
            return static_cast<int>(i);
    return -1;
}

void TXListItems::rebuildSections() const {
    sections_.clear();
    sectionOf_.assign(items_.size(), -1);
    rowOf_.assign(items_.size(), -1);
    if (!groupView_) {
        sections_.push_back({false, {}, order_});
    } else {
        // One pass over order_ deals the items out, so each section keeps the shown order; the
        // extra last slot of members takes ids no group has. With groups 5 and 7, items 0 to 3 in
        // groups 7, 9, 5 and 7, and the order 3, 2, 1, 0, the sections are {2}, {3, 0} and an
        // untitled {1}.
        std::unordered_map<int, size_t> slot;
        std::vector<std::vector<int>> members(groups_.size() + 1);
        for (size_t g = 0; g < groups_.size(); ++g)
            slot.emplace(groups_[g].GroupID, g);
        for (int insertion : order_) {
            const auto found = slot.find(items_[static_cast<size_t>(insertion)]->groupID_);
            members[found == slot.end() ? groups_.size() : found->second].push_back(insertion);
        }
        for (size_t g = 0; g <= groups_.size(); ++g)
            if (!members[g].empty())
                sections_.push_back({g < groups_.size(),
                                     g < groups_.size() ? groups_[g] : TXListGroup{},
                                     std::move(members[g])});
    }
    // The reverse maps let IndexOf answer without a search. In the example above item 0 gets
    // section 1 and row 1.
    for (size_t s = 0; s < sections_.size(); ++s)
        for (size_t r = 0; r < sections_[s].Items.size(); ++r) {
            const auto insertion = static_cast<size_t>(sections_[s].Items[r]);
            sectionOf_[insertion] = static_cast<int>(s);
            rowOf_[insertion] = static_cast<int>(r);
        }
    sectionsValid_ = true;
}

void TXListItems::structureChanged() {
    if (updating_ > 0) {
        // sectionsValid_ is left alone, so sections already built go on describing the earlier
        // rows until EndUpdate.
        pending_ = true;
        return;
    }
    sectionsValid_ = false;
    beginResetModel();
    endResetModel();
}

void TXListItems::itemChanged(TXListItem* item, bool regroup) {
    if (regroup && groupView_) {
        structureChanged();
        return;
    }
    if (updating_ > 0)
        return;
    const QModelIndex first = IndexOf(item, 0);
    if (first.isValid())
        emit dataChanged(first, IndexOf(item, columns_ - 1));
}

void TXListItems::SetAllChecked(bool value) {
    for (const auto& item : items_)
        item->SetChecked(value);
}

void TXListItems::SetGroupChecked(int groupID, bool value) {
    for (const auto& item : items_)
        if (item->groupID_ == groupID)
            item->SetChecked(value);
}

void TXListItems::Sort(const TXListCompareProc& compare, TXSortParam param) {
    if (!compare)
        return;
    // The sort starts from the present order, so sorts build on each other: by sub-item and then
    // by caption leaves equal captions in sub-item order. The direction is left to compare, which
    // gets it in param.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return SafeCompare(compare, *items_[static_cast<size_t>(a)],
                           *items_[static_cast<size_t>(b)], param) < 0;
    });
    structureChanged();
}

void TXListItems::SortByKey(const TXListSortKeyProc& key, TXSortParam param) {
    if (!key)
        return;
    std::vector<std::pair<TXListSortKey, int>> keyed;
    keyed.reserve(order_.size());
    for (int insertion : order_)
        keyed.emplace_back(SafeKey(key, *items_[static_cast<size_t>(insertion)], param.Column),
                           insertion);
    // Any direction that is not negative sorts ascending, 0 included. Multiplying the result,
    // rather than reversing the list, keeps ties in their present order when descending.
    const int direction = param.Direction < 0 ? -1 : 1;
    std::stable_sort(keyed.begin(), keyed.end(), [direction](const auto& a, const auto& b) {
        return CompareSortKeys(a.first, b.first) * direction < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        order_[i] = keyed[i].second;
    structureChanged();
}

void TXListItems::SortUnsorted() {
    // Insertion indices are unique, so a strict order gives back exactly the order of adding.
    std::sort(order_.begin(), order_.end());
    structureChanged();
}

QModelIndex TXListItems::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columns_)
        return {};
    const auto& sections = Sections();
    if (groupView_) {
        if (!parent.isValid())
            return row < static_cast<int>(sections.size()) ? createIndex(row, column, quintptr(0))
                                                           : QModelIndex();
        if (parent.internalId() != 0 || parent.row() >= static_cast<int>(sections.size()))
            return {};
        const auto& items = sections[static_cast<size_t>(parent.row())].Items;
        // An item's internal id is its section plus one, as 0 marks a group row. Row 3 of section
        // 2 has id 3, from which parent() gets back 2.
        return row < static_cast<int>(items.size())
                   ? createIndex(row, column, quintptr(parent.row()) + 1)
                   : QModelIndex();
    }
    if (parent.isValid() || sections.empty() || row >= static_cast<int>(sections[0].Items.size()))
        return {};
    return createIndex(row, column, quintptr(1));
}

QModelIndex TXListItems::parent(const QModelIndex& child) const {
    // Flat rows carry id 1 as well, so groupView_ must be tested before the id is read as a
    // section.
    if (!child.isValid() || !groupView_ || child.internalId() == 0)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TXListItems::rowCount(const QModelIndex& parent) const {
    const auto& sections = Sections();
    if (groupView_) {
        if (!parent.isValid())
            return static_cast<int>(sections.size());
        if (parent.internalId() != 0 || parent.column() != 0 ||
            parent.row() >= static_cast<int>(sections.size()))
            return 0;
        return static_cast<int>(sections[static_cast<size_t>(parent.row())].Items.size());
    }
    if (parent.isValid() || sections.empty())
        return 0;
    return static_cast<int>(sections[0].Items.size());
}

int TXListItems::columnCount(const QModelIndex&) const {
    return columns_;
}

TXListItem* TXListItems::ItemAt(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || index.internalId() == 0)
        return nullptr;
    const auto& sections = Sections();
    const auto section = static_cast<size_t>(index.internalId() - 1);
    if (section >= sections.size() ||
        index.row() >= static_cast<int>(sections[section].Items.size()))
        return nullptr;
    return items_[static_cast<size_t>(sections[section].Items[static_cast<size_t>(index.row())])]
        .get();
}

QModelIndex TXListItems::IndexOf(const TXListItem* item, int column) const {
    if (!item || item->owner_ != this)
        return {};
    // Called for the rebuild, not the result: sectionOf_ and rowOf_ are current only after it.
    Sections();
    const auto at = static_cast<size_t>(item->insertion_);
    // Items added in an update after the sections were built lie past the end of sectionOf_ and
    // have no index yet.
    if (at >= sectionOf_.size() || sectionOf_[at] < 0)
        return {};
    return createIndex(rowOf_[at], column, quintptr(sectionOf_[at]) + 1);
}

QVariant TXListItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == 0) {
        const auto& sections = Sections();
        if (index.row() >= static_cast<int>(sections.size()))
            return {};
        const Section& section = sections[static_cast<size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 && section.Titled ? section.Group.Header : QString();
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case IsGroupRole:
            return true;
        case GroupRole:
            // The untitled section's own GroupID is the default 0, which a real group may use, so
            // -1 is given instead.
            return section.Titled ? section.Group.GroupID : -1;
        default:
            return {};
        }
    }
    const TXListItem* item = ItemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? item->caption_ : item->SubItem(index.column() - 1);
    case Qt::CheckStateRole:
        // With checkboxes off the role stays empty and views draw no box, where Unchecked would
        // draw an empty one.
        if (checkboxes_ && index.column() == 0)
            return item->checked_ ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == 0 && SmallDecoration)
            return SmallDecoration(*item);
        return {};
    case ItemRole:
        return item->insertion_;
    case GroupRole:
        return item->groupID_;
    case IsGroupRole:
        return false;
    default:
        return {};
    }
}

bool TXListItems::setData(const QModelIndex& index, const QVariant& value, int role) {
    TXListItem* item = ItemAt(index);
    if (!item || role != Qt::CheckStateRole || !checkboxes_)
        return false;
    // A partly checked value counts as unchecked. SetChecked announces the change itself, so
    // nothing is emitted here.
    item->SetChecked(value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TXListItems::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.internalId() == 0)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (checkboxes_ && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TXListItems::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Columns past the last header get an empty text from value().
    return headers_.value(section);
}

} // namespace XLoom
