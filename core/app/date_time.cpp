/*
 * Converts between day-count date-time values and calendar fields, clock readings and text.
 * Encoding counts days from year 1 and shifts them by kDateDelta; decoding sends the value through
 * Split first, so date and time come from the same rounded millisecond total. The text and clock
 * functions build on these two directions, and 0 doubles as the result when text holds no date.
 */
#include "core/app/date_time.h"

#include "core/text/text_convert.h"
#include "core/text/text_fill.h"

#include <QStringList>
#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace XCore {

namespace {

constexpr qint64 kMSecsPerDay = 86400000;
// Days from 1 January of year 1 to 30 December 1899.
constexpr qint64 kDateDelta = 693594;

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Whole milliseconds split into days and the time of day.
void Split(TXDateTimeValue value, qint64& days, qint64& msecOfDay) {
    // Rounding comes before the split, so a value a fraction of a millisecond short of midnight
    // becomes the next day at time 0. Below zero the day keeps its sign while the time still
    // counts forward: -1.25 gives a total of -108000000, hence day -1 and 21600000 ms, which is
    // 06:00.
    const qint64 total = std::llround(value * double(kMSecsPerDay));
    days = total / kMSecsPerDay;
    msecOfDay = std::abs(total % kMSecsPerDay);
}

TXDateTimeValue FromTm(const std::tm& tm, int msec) {
    TXDateTimeValue date = 0;
    TryEncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, date);
    // A leap second arrives as tm_sec 60 and is held at 59, so 23:59:60 does not spill into the
    // next day.
    return date + EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), msec);
}

TXDateTimeValue Now(bool utc) {
    timeval tv{};
    // Seconds and milliseconds must come from one clock reading, or they could fall on two sides
    // of a second change.
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    const time_t seconds = tv.tv_sec;
    if (utc)
        gmtime_r(&seconds, &tm);
    else
        localtime_r(&seconds, &tm);
    return FromTm(tm, int(tv.tv_usec / 1000));
}

} // namespace

bool TryEncodeDate(int year, int month, int day, TXDateTimeValue& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    qint64 days = day;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    const qint64 y = year - 1;
    // Adds the full years before this one with their leap days. For 30 December 1899 that is
    // 693230 for 1898 years plus 364 days within the year, 693594 in all, which kDateDelta brings
    // to 0.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    date = double(days - kDateDelta);
    return true;
}

void DecodeDate(TXDateTimeValue value, int& year, int& month, int& day) {
    qint64 days = 0, msec = 0;
    Split(value, days, msec);
    qint64 n = days + kDateDelta - 1; // days since 1 January of year 1
    if (n < 0) {
        year = month = day = 0;
        return;
    }
    qint64 y = 1;
    const qint64 d400 = 146097, d100 = 36524, d4 = 1461;
    y += (n / d400) * 400;
    n %= d400;
    qint64 c = n / d100;
    // The last day of a 400-year cycle leaves n = 146096, and 146096 / 36524 is 4. The cap keeps
    // 31 December 2000 in the fourth century of its cycle.
    if (c == 4)
        c = 3;
    y += c * 100;
    n -= c * d100;
    y += (n / d4) * 4;
    n %= d4;
    qint64 k = n / 365;
    // Likewise 31 December of a leap year can leave n = 1460, and 1460 / 365 would open a fifth
    // year.
    if (k == 4)
        k = 3;
    y += k;
    n -= k * 365;
    year = int(y);
    month = 1;
    while (n >= DaysInMonth(year, month)) {
        n -= DaysInMonth(year, month);
        ++month;
    }
    day = int(n + 1);
}

TXDateTimeValue EncodeTime(int hour, int minute, int second, int msec) {
    return double(((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec) /
           double(kMSecsPerDay);
}

void DecodeTime(TXDateTimeValue value, int& hour, int& minute, int& second, int& msec) {
    qint64 days = 0, ms = 0;
    Split(value, days, ms);
    msec = int(ms % 1000);
    ms /= 1000;
    second = int(ms % 60);
    ms /= 60;
    minute = int(ms % 60);
    hour = int(ms / 60);
}

TXDateTimeValue LocalNow() {
    return Now(false);
}

TXDateTimeValue UtcNow() {
    return Now(true);
}

TXDateTimeValue DMYStrToDate(const QString& text) {
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(u'.');
    // A missing or non-numeric part becomes 0, which TryEncodeDate rejects, so "5.3" yields 0.
    // Parts after the third are ignored.
    auto part = [&](int i) { return i < parts.size() ? StrToIntDef(parts[i], 0) : 0; };
    TXDateTimeValue date = 0;
    return TryEncodeDate(part(2), part(1), part(0), date) ? date : 0;
}

QString DateToDMYStr(TXDateTimeValue date) {
    if (date == 0)
        return QString();
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return IntToStrZero(d, 2) + u'.' + IntToStrZero(m, 2) + u'.' + QString::number(y);
}

TXDate TXDate::FromDateTime(TXDateTimeValue value) {
    // Truncates toward zero, as Split does for the day part: -1.25 becomes -1, not -2.
    return TXDate{std::trunc(value)};
}

int TXDate::Days() const {
    return int(std::trunc(Value));
}

QString TXDateTime::ToISOText() const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(Value, y, mo, d);
    DecodeTime(Value, h, mi, s, ms);
    return QString::number(y) + u'-' + IntToStrZero(mo, 2) + u'-' + IntToStrZero(d, 2) + u'T' +
           IntToStrZero(h, 2) + u':' + IntToStrZero(mi, 2) + u':' + IntToStrZero(s, 2);
}

bool operator==(const TXDateTime& a, const TXDateTime& b) {
    return std::llround(a.Value * double(kMSecsPerDay)) ==
           std::llround(b.Value * double(kMSecsPerDay));
}

} // namespace XCore
