/*
 * Turns a found file into a sort key through one shared lookup, which gives null for an item
 * holding other data or none.
 */
#include "recovery/view/found_file_orderings.h"

#include "recovery/files/file_item.h"

namespace XQV {

using XLoom::TXListItem;
using XLoom::TXListSortKey;

namespace {

const TXQVFileItem* FileOf(const TXListItem& item) {
    return dynamic_cast<const TXQVFileItem*>(item.Data());
}

} // namespace

TXListSortKey FileKeyByPixels(const TXListItem& item, int) {
    const TXQVFileItem* file = FileOf(item);
    if (!file)
        return {};
    // Widening before the multiplication matters: 50000 × 50000 is 2500000000, more than a 32-bit
    // int holds.
    return {int64_t(file->Width) * file->Height, file->Width, 0, {}};
}

TXListSortKey FileKeyBySize(const TXListItem& item, int) {
    const TXQVFileItem* file = FileOf(item);
    if (!file)
        return {};
    return {file->Size(), 0, 0, {}};
}

TXListSortKey FileKeyByDate(const TXListItem& item, int) {
    const TXQVFileItem* file = FileOf(item);
    if (!file)
        return {};
    // The date has its own slot; the zeros before it are equal for all files.
    return {0, 0, file->Created, {}};
}

} // namespace XQV
