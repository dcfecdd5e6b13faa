/*
 * Defines the found-files list by column: headings and widths, cell texts, sort keys and the
 * matching sort choices. The parts are tied together by position alone, so a column added or moved
 * in one table must be added or moved in the others, in FoundFileSubItems and in
 * AddFoundFileComparers. CreatedText makes the date cells and also the samples for that column's
 * width, so both follow the same locale.
 */
#include "wizard/pages/found_file_columns.h"

#include "appframe/images/media_types.h"
#include "appframe/language/language.h"
#include "core/app/date_time.h"
#include "core/text/format_safe.h"
#include "recovery/files/file_item.h"
#include "recovery/view/found_file_orderings.h"
#include "wizard/pages/images_texts.h"

#include <QDateTime>
#include <QLocale>

namespace XQV {

using XLoom::TXCustomListView;

const std::array<TXFoundFileColumn, 5> FoundFileColumns{{
    {itColumnName, 200, nullptr},
    {itColumnPixels, 100, nullptr},
    {itColumnSize, 80, nullptr},
    {itColumnType, 60, nullptr},
    {itColumnCreated, 120, CreatedTextSamples},
}};

const std::array<uint32_t, 6> FoundFileSortChoices{itSortNone, itSortName, itSortPixels,
                                                   itSortSize, itSortType, itSortCreated};

QString CreatedText(double created) {
    if (created == 0)
        return XLoom::LgText(itNoDate);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    XCore::DecodeDate(created, year, month, day);
    XCore::DecodeTime(created, hour, minute, second, msec);
    const QLocale locale;
    QString text = locale.toString(QDate(year, month, day), QLocale::ShortFormat);
    // Milliseconds do not count: a time within the first second of midnight shows the date alone.
    if (hour != 0 || minute != 0 || second != 0) {
        // The long time of the locale, without its zone: the time is the camera's own.
        QString format = locale.timeFormat(QLocale::LongFormat);
        // Taking out the zone letter can leave a space at the end of the format, which trimmed
        // removes below.
        format.remove(QLatin1Char('t'));
        text += QLatin1Char(' ') + QTime(hour, minute, second).toString(format.trimmed());
    }
    return text;
}

QStringList CreatedTextSamples() {
    // Any year: a date's digits are as wide in every year.
    constexpr int kYear = 2020;
    // One text without a date and 12 times 24 with one make 289 samples.
    QStringList samples{CreatedText(0)};
    for (int month = 1; month <= 12; ++month) {
        XCore::TXDateTimeValue day = 0;
        // Day 28 exists in every month, so the encoding needs no check.
        XCore::TryEncodeDate(kYear, month, 28, day);
        for (int hour = 0; hour < 24; ++hour)
            samples << CreatedText(day + XCore::EncodeTime(hour, 59, 58, 0));
    }
    return samples;
}

QStringList FoundFileSubItems(const TXQVFileItem& file) {
    const XMedia::TXSize pixels{file.Width, file.Height};
    return {pixels.IsEmpty() ? QString() : pixels.ToString(), XCore::ByteSizeToStr(file.Size()),
            file.Extension.toLower(), CreatedText(file.Created)};
}

// A key handler belongs to the column at its own position, hence Clear first and the order of
// FoundFileColumns.
void AddFoundFileComparers(XLoom::TXListViewSortCollection& sortItems) {
    sortItems.Clear();
    sortItems.AddKeyHandler(XLoom::CaptionSortKey);
    sortItems.AddKeyHandler(FileKeyByPixels);
    sortItems.AddKeyHandler(FileKeyBySize);
    sortItems.AddKeyHandler(XLoom::SubItemSortKey);
    sortItems.AddKeyHandler(FileKeyByDate);
}

int SortChoiceOf(const TXCustomListView& list) {
    return list.SortDirection() == XLoom::sdNone ? 0 : list.SortColumn() + 1;
}

void ApplySortChoice(TXCustomListView& list, int choice) {
    if (choice <= 0) {
        list.SetSortDirection(XLoom::sdNone);
        return;
    }
    const uint8_t direction =
        list.SortDirection() == XLoom::sdNone ? uint8_t(XLoom::sdAscending) : list.SortDirection();
    // Choice 3 sorts by column 2, the file size, and SortChoiceOf turns that column back into 3.
    list.SetSort(choice - 1, direction);
}

} // namespace XQV
