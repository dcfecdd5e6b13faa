// Dates as day.month.year text and date-times as ISO text, with invalid dates.
#include "core/app/date_time.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

// EXPECT is used because ASSERT needs a function returning void. A date that cannot be encoded
// marks the calling test as failed, but the test goes on.
TXDateTimeValue Date(int y, int m, int d) {
    TXDateTimeValue v = 0;
    EXPECT_TRUE(TryEncodeDate(y, m, d, v));
    return v;
}

struct DmyCase {
    const char* name;
    const char* text;
    int y, m, d; // 0: no date
};
void PrintTo(const DmyCase& c, std::ostream* os) {
    *os << c.name;
}

class DmyText : public ::testing::TestWithParam<DmyCase> {};

TEST_P(DmyText, ReadsValidDatesAndGivesZeroOtherwise) {
    const DmyCase& c = GetParam();
    const TXDateTimeValue date = DMYStrToDate(QString::fromLatin1(c.text));
    // Zero stands for no date; a year of 0 in the case selects this branch, and the month and day
    // are then ignored.
    if (c.y == 0) {
        EXPECT_EQ(date, 0);
    } else {
        EXPECT_EQ(date, Date(c.y, c.m, c.d));
    }
}

// The century case rests on the Gregorian rule: 1900 divides by 100 but not by 400, so it has no
// 29 February.
INSTANTIATE_TEST_SUITE_P(Cases, DmyText,
                         ::testing::Values(DmyCase{"plain", "05.03.2021", 2021, 3, 5},
                                           DmyCase{"unpadded", "5.3.2021", 2021, 3, 5},
                                           DmyCase{"leapDay", "29.02.2020", 2020, 2, 29},
                                           DmyCase{"noLeapDay", "29.02.2021", 0, 0, 0},
                                           DmyCase{"february31", "31.02.2020", 0, 0, 0},
                                           DmyCase{"century", "29.02.1900", 0, 0, 0},
                                           DmyCase{"month13", "01.13.2020", 0, 0, 0},
                                           DmyCase{"missingYear", "01.02", 0, 0, 0},
                                           DmyCase{"letters", "a.b.c", 0, 0, 0},
                                           DmyCase{"empty", "", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dates, PrintsAndCountsDays) {
    EXPECT_EQ(DateToDMYStr(Date(2021, 3, 5)), "05.03.2021");
    EXPECT_EQ(DateToDMYStr(0), "");
    // Day 1 is 31.12.1899, so earlier dates give negative numbers.
    EXPECT_EQ(Date(1899, 12, 31), 1);
    EXPECT_EQ(Date(2000, 1, 1), 36526);
    int y = 0, m = 0, d = 0;
    // Covers both ends of the year range, dates before day zero, a leap day in a year divisible by
    // 400, and the 366th day of a leap year.
    for (TXDateTimeValue v :
         {Date(1, 1, 1), Date(1600, 2, 29), Date(9999, 12, 31), Date(2024, 12, 31)}) {
        DecodeDate(v, y, m, d);
        TXDateTimeValue back = 0;
        ASSERT_TRUE(TryEncodeDate(y, m, d, back));
        EXPECT_EQ(back, v);
    }
    // The 0.75 is 18:00 on the same day; TXDate drops it, so both sides are equal.
    EXPECT_EQ(TXDate::FromText("05.03.2021"), TXDate::FromDateTime(Date(2021, 3, 5) + 0.75));
    EXPECT_LT(TXDate::FromText("04.03.2021"), TXDate::FromText("05.03.2021"));
    EXPECT_EQ(TXDate::FromText("05.03.2021").ToText(), "05.03.2021");
}

TEST(DateTimes, IsoTextHasNoFractionAndRoundsToMilliseconds) {
    // Half a second is cut off, not rounded up: 07:08:09.500 prints as :09.
    const TXDateTimeValue t = Date(2021, 3, 5) + EncodeTime(7, 8, 9, 500);
    EXPECT_EQ(TXDateTime::FromDateTime(t).ToISOText(), "2021-03-05T07:08:09");
    // One microsecond before 07:08:10. Rounding to milliseconds comes first and gives 10.000;
    // cutting alone would print :09.
    const TXDateTimeValue almost = Date(2021, 3, 5) + EncodeTime(7, 8, 10, 0) - 1e-6 / 86400;
    EXPECT_EQ(TXDateTime::FromDateTime(almost).ToISOText(), "2021-03-05T07:08:10");
    // 999.4 ms rounds back to 999, so the text must not slip into the new year.
    const TXDateTimeValue midnight =
        Date(2021, 12, 31) + EncodeTime(23, 59, 59, 999) + 0.4 / 86400000;
    EXPECT_EQ(TXDateTime::FromDateTime(midnight).ToISOText(), "2021-12-31T23:59:59");
    // Equality works on whole milliseconds: 0.1 ms apart is equal, 1 ms apart is not.
    EXPECT_EQ(TXDateTime{t}, TXDateTime{t + 0.1 / 86400000});
    EXPECT_FALSE(TXDateTime{t} == TXDateTime{t + 1.0 / 86400000});
}

} // namespace
