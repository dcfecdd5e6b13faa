#pragma once
// The columns of the found-files list: what each shows of a found file and how the list
// sorts by it, and the sort combo's entries beside them (entry 0 unsorted, entry i the
// column i - 1).
#include "appframe/lists/list_view.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace XQV {

class TXQVFileItem;

struct TXFoundFileColumn {
    uint32_t Caption;         // language text
    int Width;                // at 96 dots per inch
    QStringList (*Samples)(); // the texts its cells must show whole; nullptr for none
};

// Name, picture size, file size, type, created.
extern const std::array<TXFoundFileColumn, 5> FoundFileColumns;
// The sort combo's texts: unsorted, then one per column.
extern const std::array<uint32_t, 6> FoundFileSortChoices;

// The texts of the four columns after the name: width x height (empty when unknown), the
// size, the extension in lower case and the creation time.
QStringList FoundFileSubItems(const TXQVFileItem& file);
// The creation time as the short date and the time of the user's locale (the time left
// out at midnight); the language's "unknown" text for a file without one (Created 0).
QString CreatedText(double created);
// The widest texts CreatedText gives: day 28 of every month at 59:58 past every hour of the
// day (a 12-hour clock shows its widest hour twice, and "AM" and "PM" differ in width: in
// en_US "12:59:58 AM" is the widest), and the text for no date.
QStringList CreatedTextSamples();

// The sort items of the five columns, all by keys: name and type by text, the others by the
// found file.
void AddFoundFileComparers(XLoom::TXListViewSortCollection& sortItems);
// The sort combo's entry for the list's sort: 0 while unsorted, else the column + 1.
int SortChoiceOf(const XLoom::TXCustomListView& list);
// Sorts the list as entry Choice asks: 0 unsorted; any other by the column Choice - 1,
// ascending when the list was unsorted, in its direction otherwise.
void ApplySortChoice(XLoom::TXCustomListView& list, int choice);

} // namespace XQV
