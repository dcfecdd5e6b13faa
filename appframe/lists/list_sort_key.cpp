/*
 * Builds the keys a list is sorted by and compares them; case is folded once, when a key is made,
 * so that comparing texts is a plain comparison of units.
 */
#include "appframe/lists/list_sort_key.h"

#include "appframe/lists/list_items.h"

namespace XLoom {

namespace {

// Comparing keeps the sign right where subtracting two int64_t values could overflow or be cut
// short in an int.
template <typename T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int CompareSortKeys(const TXListSortKey& key1, const TXListSortKey& key2) {
    if (key1.Number != key2.Number)
        return Sign(key1.Number, key2.Number);
    if (key1.Tie != key2.Tie)
        return Sign(key1.Tie, key2.Tie);
    if (const int real = Sign(key1.Real, key2.Real))
        return real;
    return QString::compare(key1.Text, key2.Text, Qt::CaseSensitive);
}

QString FoldedForSorting(const QString& text) {
    QString folded(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    char16_t last = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // The high unit was written in the turn before. The pair is folded as one character and
        // only its low unit is written here, so the length stays the same.
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            *out++ = QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit)));
        else
            *out++ = char16_t(QChar::toCaseFolded(char32_t(unit)));
        last = unit;
    }
    return folded;
}

TXListSortKey CaptionSortKey(const TXListItem& item, int) {
    return {0, 0, 0, FoldedForSorting(item.Caption())};
}

TXListSortKey SubItemSortKey(const TXListItem& item, int column) {
    return {0, 0, 0, FoldedForSorting(item.SubItem(column - 1))};
}

} // namespace XLoom
