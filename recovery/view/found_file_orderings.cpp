#include "recovery/view/found_file_orderings.h"

#include "recovery/files/file_item.h"

namespace XQV {

using XLoom::TXListItem;
using XLoom::TXSortParam;

namespace {

template <typename T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compare on the two found files, times the direction; 0 when an item carries none.
template <typename F>
int CompareFiles(const TXListItem& item1, const TXListItem& item2, TXSortParam param, F compare) {
    const auto* a = dynamic_cast<const TXQVFileItem*>(item1.Data());
    const auto* b = dynamic_cast<const TXQVFileItem*>(item2.Data());
    if (!a || !b)
        return 0;
    return compare(*a, *b) * (param.Direction < 0 ? -1 : 1);
}

} // namespace

int CompareFilesByPixels(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    return CompareFiles(item1, item2, param, [](const TXQVFileItem& a, const TXQVFileItem& b) {
        const int64_t pixelsA = int64_t(a.Width) * a.Height;
        const int64_t pixelsB = int64_t(b.Width) * b.Height;
        return pixelsA != pixelsB ? Sign(pixelsA, pixelsB) : Sign(a.Width, b.Width);
    });
}

int CompareFilesBySize(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    return CompareFiles(item1, item2, param, [](const TXQVFileItem& a, const TXQVFileItem& b) {
        return Sign(a.Size(), b.Size());
    });
}

int CompareFilesByDate(const TXListItem& item1, const TXListItem& item2, TXSortParam param) {
    return CompareFiles(item1, item2, param, [](const TXQVFileItem& a, const TXQVFileItem& b) {
        return Sign(a.Created, b.Created);
    });
}

} // namespace XQV
