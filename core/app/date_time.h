#pragma once
// Date-time values as the system keeps them: days since 30 December 1899 as a double, the
// fraction being the time of day. Decoding rounds to whole milliseconds.
#include <QString>

namespace XCore {

using TXDateTimeValue = double;

// False for a day, month or year (1..9999) that do not form a date.
bool TryEncodeDate(int year, int month, int day, TXDateTimeValue& date);
void DecodeDate(TXDateTimeValue value, int& year, int& month, int& day);
TXDateTimeValue EncodeTime(int hour, int minute, int second, int msec);
void DecodeTime(TXDateTimeValue value, int& hour, int& minute, int& second, int& msec);
TXDateTimeValue LocalNow();
TXDateTimeValue UtcNow();

// "d.m.y" to a date; 0 when the text is empty or the numbers do not form a date.
TXDateTimeValue DMYStrToDate(const QString& text);
// "05.03.2021"; the date 0 gives an empty text.
QString DateToDMYStr(TXDateTimeValue date);

// A date: the whole-day part of a date-time value, compared by days.
struct TXDate {
    TXDateTimeValue Value = 0;

    static TXDate FromText(const QString& text) { return TXDate{DMYStrToDate(text)}; }
    static TXDate FromDateTime(TXDateTimeValue value);
    QString ToText() const { return DateToDMYStr(Value); }
    int Days() const;
    friend bool operator==(const TXDate& a, const TXDate& b) { return a.Days() == b.Days(); }
    friend auto operator<=>(const TXDate& a, const TXDate& b) { return a.Days() <=> b.Days(); }
};

// A date-time, compared at millisecond resolution.
struct TXDateTime {
    TXDateTimeValue Value = 0;

    static TXDateTime FromDateTime(TXDateTimeValue value) { return TXDateTime{value}; }
    // "2021-03-05T07:08:09": no fraction, no zone.
    QString ToISOText() const;
    friend bool operator==(const TXDateTime& a, const TXDateTime& b);
};

} // namespace XCore
