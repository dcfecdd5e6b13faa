#pragma once
// Sorting a long list by keys: each item's key is taken once, then the keys are compared,
// so that a sort of many thousand items makes no costly comparison of the items themselves.
#include <QString>

#include <cstdint>
#include <functional>

namespace XLoom {

class TXListItem;

// What an item is sorted by, compared field by field in this order.
struct TXListSortKey {
    int64_t Number = 0;
    int64_t Tie = 0; // decides between equal Numbers
    double Real = 0;
    QString Text; // compared by its UTF-16 units
};

// Negative, 0 or positive as Key1 comes before, with or after Key2 (ascending).
int CompareSortKeys(const TXListSortKey& key1, const TXListSortKey& key2);

// The key of Item when the list is sorted by Column.
using TXListSortKeyProc = std::function<TXListSortKey(const TXListItem& item, int column)>;

// Text whose plain order is the case-insensitive order of the text itself: every UTF-16
// unit folded as QString::compare folds it, a low surrogate with its high one.
QString FoldedForSorting(const QString& text);

// The keys that order items as CompareByCaption and CompareBySubItem do.
TXListSortKey CaptionSortKey(const TXListItem& item, int column);
TXListSortKey SubItemSortKey(const TXListItem& item, int column);

} // namespace XLoom
