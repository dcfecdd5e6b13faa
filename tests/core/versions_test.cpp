// Version text, order and ranges, and the version note that our build writes into our
// executables.
#include "core/app/versions.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

TXVersionNumber V(const char* text) {
    return StrToVersion(QString::fromLatin1(text));
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* printed;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionText, ParsesAndPrints) {
    // Printing writes four parts whatever the input had, so "3" comes back as 3.0.0.0.
    EXPECT_EQ(VersionToStr(V(GetParam().text)), GetParam().printed);
}

// Missing and non-numeric parts become 0, a fifth part is dropped, and leading zeros vanish
// because parts are read as decimal numbers: 05.010 is 5.10.
INSTANTIATE_TEST_SUITE_P(Cases, VersionText,
                         ::testing::Values(ParseCase{"full", "1.2.3.4", "1.2.3.4"},
                                           ParseCase{"single", "3", "3.0.0.0"},
                                           ParseCase{"letters", "a.b", "0.0.0.0"},
                                           ParseCase{"empty", "", "0.0.0.0"},
                                           ParseCase{"tooLong", "1.2.3.4.5", "1.2.3.4"},
                                           ParseCase{"leadingZeros", "05.010", "5.10.0.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected value is exactly -1, 0 or 1, because the test compares it for equality and not just
// by sign.
struct CompareCase {
    const char* name;
    const char* a;
    const char* b;
    int expected;
};
void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionOrder : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionOrder, ComparesMajorMinorReleaseBuild) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareVersions(V(c.a), V(c.b)), c.expected);
    // Swapping the arguments must negate the result, so each row also checks the opposite order.
    EXPECT_EQ(CompareVersions(V(c.b), V(c.a)), -c.expected);
    EXPECT_EQ(VersionGreaterOrEqual(V(c.a), V(c.b)), c.expected >= 0);
    EXPECT_EQ(VersionLessOrEqual(V(c.a), V(c.b)), c.expected <= 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         ::testing::Values(CompareCase{"numbersNotText", "1.10", "1.9", 1},
                                           CompareCase{"majorBeforeBuild", "2.0.0.1", "1.0.0.5", 1},
                                           CompareCase{"minorAsNumber", "1.2.0.0", "1.10.0.0", -1},
                                           CompareCase{"buildLast", "1.0.0.2", "1.0.0.1", 1},
                                           CompareCase{"equal", "5.0.0.0", "5", 0},
                                           CompareCase{"unsigned", "-1", "2", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty from or to leaves that side of the range open.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    const char* v;
    bool inside;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(VersionRange, OpenBoundsAcceptTheirSide) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(VersionInRange(TXVersionRange{V(c.from), V(c.to)}, V(c.v)), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionRange,
                         ::testing::Values(RangeCase{"bothOpen", "", "", "9.9", true},
                                           RangeCase{"toOnlyBelow", "", "2.0.0.0", "1.9.9.0", true},
                                           RangeCase{"toOnlyAbove", "", "2.0.0.0", "2.0.0.1",
                                                     false},
                                           RangeCase{"fromOnlyBelow", "1.5", "", "1.4.9.9", false},
                                           RangeCase{"fromOnlyEqual", "1.5", "", "1.5", true},
                                           RangeCase{"closedInside", "1", "2", "1.10", true},
                                           RangeCase{"closedOutside", "1", "2", "2.0.0.1", false},
                                           RangeCase{"equalBounds", "3", "3", "3.0.0.0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Versions, ClearAndEmpty) {
    TXVersionNumber v = V("1.2");
    EXPECT_FALSE(IsVersionEmpty(v));
    ClearVersion(v);
    EXPECT_TRUE(IsVersionEmpty(v));
    // The version under test comes first here, followed by the lower and upper bounds;
    // VersionInRange takes the range first.
    EXPECT_TRUE(VersionInBounds(V("1.5"), V("1"), V("2")));
}

// Pairs StartupVersion with ShutdownVersion around each test, so the KWVersion() calls of these
// tests fall between the two.
class FileVersions : public ::testing::Test {
protected:
    void SetUp() override { StartupVersion(); }
    void TearDown() override { ShutdownVersion(); }
};

TEST_F(FileVersions, OurExecutableCarriesTheProgramVersion) {
    TXVersionNumber v;
    // Asserted, since the comparison below would mean nothing without a version having been read.
    ASSERT_TRUE(KWVersion()->ReadFileVersion(QCoreApplication::applicationFilePath(), v));
    // VersionToStr prints four parts, so CORVELLO_VERSION must be defined in four-part form for
    // this to match.
    EXPECT_EQ(VersionToStr(v), CORVELLO_VERSION);
    EXPECT_EQ(VersionToStr(ProgramVersion()), CORVELLO_VERSION);
    EXPECT_EQ(KWVersion()->GetFileVersionText(QCoreApplication::applicationFilePath()),
              CORVELLO_VERSION);
}

TEST_F(FileVersions, OtherFilesHaveNone) {
    // The paths cover different ways to have no version: a foreign executable, plain text, a
    // device that never reaches an end, a missing file, and a proc file whose reported size is 0
    // although it has content.
    for (const char* file :
         {"/bin/sh", "/etc/hostname", "/dev/zero", "/nonexistent", "/proc/self/status"}) {
        // Starts out filled, so that finding it empty afterwards proves a failed read clears the
        // result instead of leaving the old value.
        TXVersionNumber v = V("1.2.3.4");
        EXPECT_FALSE(KWVersion()->ReadFileVersion(QString::fromLatin1(file), v)) << file;
        EXPECT_TRUE(IsVersionEmpty(v)) << file;
    }
    // The text form has no separate sign of failure: a file without a version reads like version
    // 0.0.0.0.
    EXPECT_EQ(KWVersion()->GetFileVersionText("/bin/sh"), "0.0.0.0");
}

} // namespace
