#pragma once
// The orderings of the found-files list: by pixels, by size and by date. Each gives the sort
// key of a list item whose data is a found file, taken once per item when the list sorts.
// An item without a found file has the empty key.
#include "appframe/lists/list_items.h"

namespace XQV {

// Width × Height (64-bit, so that no product overflows); equal pixel counts by Width.
XLoom::TXListSortKey FileKeyByPixels(const XLoom::TXListItem& item, int column);
XLoom::TXListSortKey FileKeyBySize(const XLoom::TXListItem& item, int column);
// By the time the file was created.
XLoom::TXListSortKey FileKeyByDate(const XLoom::TXListItem& item, int column);

} // namespace XQV
