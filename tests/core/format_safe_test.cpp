// The type-checked formatter: well-formed formats, and malformed formats or mismatched
// arguments that give the format back unchanged.
#include "core/text/format_safe.h"
#include "core/text/text_convert.h"

#include <gtest/gtest.h>
#include <limits>

using namespace XCore;

namespace {

// Table-driven checks of text formatting and number reading. The format rows go through FormatSafe
// with invariant settings, so one TEST_P serves both the well-formed and the malformed table.
// RatioToStr and ByteSizeToStr take no settings argument and read the current ones, which outlive
// a test, so the tests that change them save the old value first and put it back.
const TXFormatSettings kComma{u',', u'.'};

struct FormatCase {
    const char* name;
    QString fmt;
    TXFormatArgs args;
    QString expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase; without it a failure would print the raw bytes of the case.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, GivesTheExpectedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatSafe(c.fmt, c.args, InvariantFormatSettings()), c.expected);
}

// "%.5d" counts digits without the sign, so -12 gives -00012. A star takes its width from the
// arguments ahead of the value, so {3, 5} prints 5 in three columns. "%1:s %0:s %s" gives "b a b"
// because the plain %s carries on after index 0, at index 1. %e shows 15 significant digits by
// default, and "%.3e" means three significant digits, not three decimals.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, Format,
    ::testing::Values(
        FormatCase{"integer", "%d files", {42}, "42 files"},
        FormatCase{"negativePrecision", "%.5d", {-12}, "-00012"},
        FormatCase{"widthAndLeft", "[%4d|%-4d]", {7, 7}, "[   7|7   ]"},
        FormatCase{"starWidth", "%*d", {3, 5}, "  5"},
        FormatCase{"int64", "%d", {qint64(-5000000000)}, "-5000000000"},
        FormatCase{"unsignedOfNegative", "%u", {-1}, "4294967295"},
        FormatCase{"hex", "%x %.4x", {255, 10}, "FF 000A"},
        FormatCase{"text", "%s and %.2s", {"abc", QStringLiteral("xyz")}, "abc and xy"},
        FormatCase{"index", "%1:s %0:s %s", {"a", "b"}, "b a b"},
        FormatCase{"percent", "100%%", {}, "100%"}, FormatCase{"fixedDefault", "%f", {1.5}, "1.50"},
        FormatCase{"fixedZero", "%0.0f bytes", {1023.0}, "1023 bytes"},
        FormatCase{"number", "%n", {1234567.891}, "1,234,567.89"},
        FormatCase{"scientific", "%e", {1234.5}, "1.23450000000000E+003"},
        FormatCase{"scientificPrecision", "%.3e", {-0.00123}, "-1.23E-003"},
        FormatCase{"general", "%g", {0.5}, "0.5"},
        FormatCase{"generalLarge", "%g", {1e20}, "1E+020"},
        FormatCase{"infinite", "%f", {std::numeric_limits<double>::infinity()}, "INF"}),
    [](const auto& info) { return std::string(info.param.name); });

// One bad specifier gives back the whole format, so the first %d of tooFewArguments is not filled
// in either. Kinds are not converted into each other: the integer 1 does not serve %f, nor 1.0 %s.
INSTANTIATE_TEST_SUITE_P(
    Malformed, Format,
    ::testing::Values(FormatCase{"tooFewArguments", "%d of %d", {1}, "%d of %d"},
                      FormatCase{"textForInteger", "%d", {"x"}, "%d"},
                      FormatCase{"integerForFloat", "%f", {1}, "%f"},
                      FormatCase{"floatForText", "%s", {1.0}, "%s"},
                      FormatCase{"unknownType", "%q", {1}, "%q"},
                      FormatCase{"pointer", "%p", {1}, "%p"},
                      FormatCase{"trailingPercent", "50%", {}, "50%"},
                      FormatCase{"missingType", "%5", {1}, "%5"},
                      FormatCase{"indexOutOfRange", "%3:d", {1}, "%3:d"},
                      FormatCase{"hugeWidth", "%999999999d", {1}, "%999999999d"},
                      FormatCase{"starNotInteger", "%*d", {"a", 1}, "%*d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Format, UsesTheCurrentDecimalSeparator) {
    EXPECT_EQ(FormatSafe("%0.2f", {1.5}, kComma), "1,50");
    const TXFormatSettings saved = CurrentFormatSettings();
    SetCurrentFormatSettings(kComma);
    // 3 / 2 is 1.5, shown with two decimals and the current separator.
    EXPECT_EQ(RatioToStr(3, 2), "1,50");
    EXPECT_EQ(ByteSizeToStr(1536), "1,50 KB");
    SetCurrentFormatSettings(saved);
}

struct SizeCase {
    qint64 size;
    const char* expected;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.size << " bytes";
}

class ByteSize : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        saved_ = CurrentFormatSettings();
        SetCurrentFormatSettings(InvariantFormatSettings());
    }
    void TearDown() override { SetCurrentFormatSettings(saved_); }
    TXFormatSettings saved_;
};

TEST_P(ByteSize, ChoosesTheUnitAtTheBinaryBoundaries) {
    EXPECT_EQ(ByteSizeToStr(GetParam().size), GetParam().expected);
}

// The unit is chosen from the size before rounding: 1048575 / 1024 is just under 1024, so it
// prints as 1024.00 KB and not as 1.00 MB. Sizes beyond GB stay in GB, hence 5120.00 GB for 5 *
// 2^40 bytes; the cast makes that shift a 64-bit one.
INSTANTIATE_TEST_SUITE_P(Boundaries, ByteSize,
                         ::testing::Values(SizeCase{0, "0 bytes"}, SizeCase{1023, "1023 bytes"},
                                           SizeCase{1024, "1.00 KB"}, SizeCase{1536, "1.50 KB"},
                                           SizeCase{1048575, "1024.00 KB"},
                                           SizeCase{1048576, "1.00 MB"},
                                           SizeCase{1073741824, "1.00 GB"},
                                           SizeCase{qint64(5) << 40, "5120.00 GB"}));

TEST(NumberText, ReadsIntegersWithDefaults) {
    EXPECT_EQ(StrToIntDef(" -12", 9), -12);
    EXPECT_EQ(StrToIntDef("$FF", 9), 255);
    EXPECT_EQ(StrToIntDef("0x10", 9), 16);
    // Eight hex digits fill all 32 bits and are read as a signed value, whereas decimal 2147483648
    // below is out of range and gives the fallback.
    EXPECT_EQ(StrToIntDef("$FFFFFFFF", 9), -1);
    EXPECT_EQ(StrToIntDef("12a", 9), 9);
    EXPECT_EQ(StrToIntDef("", 9), 9);
    EXPECT_EQ(StrToIntDef("2147483648", 9), 9);
    EXPECT_EQ(StrToIntDef("-2147483648", 9), std::numeric_limits<int>::min());
    EXPECT_EQ(StrToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
}

TEST(NumberText, ReadsBooleansWithDefaults) {
    // The fallback is the opposite of the expected answer, so a text that was not recognised would
    // fail the test.
    for (const char* text : {"True", " true ", "TRUE", "1", "-3"})
        EXPECT_TRUE(StrToBoolDef(QString::fromLatin1(text), false)) << text;
    for (const char* text : {"False", "false", "0"})
        EXPECT_FALSE(StrToBoolDef(QString::fromLatin1(text), true)) << text;
    for (const char* text : {"garbage", "", "yes", "1.0"})
        EXPECT_FALSE(StrToBoolDef(QString::fromLatin1(text), false)) << text;
    EXPECT_TRUE(StrToBoolDef(QStringLiteral("garbage"), true));
}

TEST(NumberText, ReadsFloatsWithTheGivenSeparator) {
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", 0, InvariantFormatSettings()), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", 0, kComma), 1.5);
    // Under kComma the point is no decimal separator, so the text is refused as a whole and the
    // fallback comes back.
    EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", -1, kComma), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", -1, InvariantFormatSettings()), -1);
}

} // namespace
