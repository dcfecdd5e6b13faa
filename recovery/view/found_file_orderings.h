#pragma once
// The orderings of the found-files list: by pixels, by size and by date. Each compares two
// list items whose data is a found file and multiplies the result by the direction of the
// sort (+1 puts the smaller first). Items without a found file compare as equal.
#include "appframe/lists/list_items.h"

namespace XQV {

class TXQVFileItem;

// Width × Height (64-bit, so that no product overflows); equal pixel counts by Width.
int CompareFilesByPixels(const XLoom::TXListItem& item1, const XLoom::TXListItem& item2,
                         XLoom::TXSortParam param);
int CompareFilesBySize(const XLoom::TXListItem& item1, const XLoom::TXListItem& item2,
                       XLoom::TXSortParam param);
// By the time the file was created.
int CompareFilesByDate(const XLoom::TXListItem& item1, const XLoom::TXListItem& item2,
                       XLoom::TXSortParam param);

} // namespace XQV
