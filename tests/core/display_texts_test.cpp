// Sizes, durations, Boolean texts, dimensions and the end-interleaving.
#include "core/text/display_texts.h"
#include "core/text/format_settings.h"
#include "core/text/radix_codec.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

// The current number settings with the given decimal separator while the object lives.
class DecimalSeparator {
public:
    explicit DecimalSeparator(QChar separator) : saved_(CurrentFormatSettings()) {
        TXFormatSettings settings = saved_;
        settings.DecimalSeparator = separator;
        SetCurrentFormatSettings(settings);
    }
    // Puts back the complete settings saved at construction, also when a test ends early. Nested
    // objects work because locals are destroyed in reverse order.
    ~DecimalSeparator() { SetCurrentFormatSettings(saved_); }

private:
    TXFormatSettings saved_;
};

struct SizeCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
    // must be unique within its table.
    const char* name;
    double kbLimit;
    double bytes;
    const char* text;
};
// GoogleTest finds this overload through the argument's namespace. Without it a failing case would
// be printed as the raw bytes of the struct, pointers included.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class ByteSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizeText, ChoosesKilobytesOrMegabytes) {
    // The expected texts are written with a point, while the function follows the current
    // settings, so the separator is fixed for the test.
    DecimalSeparator point(u'.');
    EXPECT_EQ(FormatByteSize(GetParam().kbLimit, GetParam().bytes),
              QString::fromLatin1(GetParam().text));
}

// The limit is in kilobytes and belongs to the megabyte side. 1048575 bytes are 1023.999 KB, still
// below 1024, and only the rounding shows 1024.00; one byte more gives 1.00 MB. With a limit of
// 900, 1000 KB already becomes 1000 / 1024 = 0.98 MB. Megabytes are the largest unit, so 5.5 *
// 1024 stays 5632.00 MB.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteSizeText,
    ::testing::Values(SizeCase{"JustBelowTheLimit", 1024, 1048575, "1024.00 KB"},
                      SizeCase{"AtTheLimit", 1024, 1048576, "1.00 MB"},
                      SizeCase{"Zero", 1024, 0, "0.00 KB"},
                      SizeCase{"LowLimit", 900, 1000 * 1024, "0.98 MB"},
                      SizeCase{"Large", 900, 5.5 * 1024 * 1048576.0, "5632.00 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ByteSizeLocale, UsesTheCurrentDecimalSeparator) {
    DecimalSeparator comma(u',');
    EXPECT_EQ(FormatByteSize(1024, 1536), QStringLiteral("1,50 KB"));
}

struct DurationCase {
    const char* name;
    qint64 seconds;
    const char* text;
};
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.name;
}

class Duration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Duration, ShowsTwoUnits) {
    EXPECT_EQ(FormatDuration(QStringLiteral("h"), QStringLiteral("min"), QStringLiteral("s"),
                             GetParam().seconds),
              QString::fromLatin1(GetParam().text));
}

// From one hour on the seconds are dropped: 3661 s is 1 h 1 min. Hours run on past a day up to 24
// h 59 min, and 90000 s, which is 25 h, gives zeros with the hour units. A negative value gives
// zeros with the minute units.
INSTANTIATE_TEST_SUITE_P(Table, Duration,
                         ::testing::Values(DurationCase{"UnderAMinute", 59, "0 min 59 s"},
                                           DurationCase{"Minutes", 150, "2 min 30 s"},
                                           DurationCase{"HourAndMinute", 3661, "1 h 1 min"},
                                           DurationCase{"ExactlyOneDay", 24 * 3600 + 59 * 60,
                                                        "24 h 59 min"},
                                           DurationCase{"BeyondADay", 90000, "0 h 0 min"},
                                           DurationCase{"Negative", -75, "0 min 0 s"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DurationWords, WordsAreNeverFormats) {
    // The unit words look like placeholders on purpose. If the text were built by replacing
    // markers one after another, a word already put in would be replaced again. 3700 s is 1 h 1
    // min, with 40 s dropped.
    EXPECT_EQ(
        FormatDuration(QStringLiteral("%2"), QStringLiteral("%1"), QStringLiteral("%3"), 3700),
        QStringLiteral("1 %2 1 %1"));
}

struct BoolCase {
    const char* name;
    const char* text;
    bool value;
};
void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

class BoolText : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolText, ReadsTheFirstLetterOrANumber) {
    EXPECT_EQ(TextToBool(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Any whole number other than 0 is true, negative ones included, and otherwise a first letter T in
// either case decides. The rest is false: "1.5" is not a whole number, and neither "abc" nor the
// empty text begins with T.
INSTANTIATE_TEST_SUITE_P(
    Table, BoolText,
    ::testing::Values(BoolCase{"True", "true", true}, BoolCase{"One", "1", true},
                      BoolCase{"MinusThree", "-3", true}, BoolCase{"TLetter", "Tomorrow", true},
                      BoolCase{"False", "false", false}, BoolCase{"Zero", "0", false},
                      BoolCase{"FLetter", "Fine", false}, BoolCase{"Word", "abc", false},
                      BoolCase{"Empty", "", false}, BoolCase{"Decimal", "1.5", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayTexts, WidthByHeight) {
    EXPECT_EQ(FormatWxH(640, 480), QStringLiteral("640x480"));
    EXPECT_EQ(FormatWxH(-1, 0), QStringLiteral("-1x0"));
}

TEST(DisplayTexts, InterleaveAndUninterleaveAreInverse) {
    // The result starts with a character so that the check shows it is kept. "abc" is added as
    // first, last, then middle letter: "acb".
    QString result = QStringLiteral(">");
    InterleaveEnds(QStringLiteral("abc"), result); // appends
    EXPECT_EQ(result, QStringLiteral(">acb"));
    result.clear();
    UninterleaveEnds(QStringLiteral("acb"), result);
    EXPECT_EQ(result, QStringLiteral("abc"));
    // Thirteen letters cover the empty text and both odd and even lengths. The last one is outside
    // ASCII but still one byte in Latin-1, so the byte form can be compared at full length too.
    const QString letters = QStringLiteral("abcdefghijkl\u00e9");
    for (int n = 0; n <= letters.size(); ++n) {
        const QString text = letters.left(n);
        // Both strings must be new in each round, because InterleaveEnds appends to what it is
        // given.
        QString mixed, back;
        InterleaveEnds(text, mixed);
        UninterleaveEnds(mixed, back);
        EXPECT_EQ(back, text) << n;
        // The byte form orders the same way.
        EXPECT_EQ(InterleaveEndsA(text.toLatin1()), mixed.toLatin1()) << n;
    }
}

} // namespace
