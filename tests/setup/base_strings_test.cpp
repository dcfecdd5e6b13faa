// The installer's command line, string functions, versions and string helpers.
#include "setup/base/string_functions.h"
#include "setup/base/xparameters.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"

#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// Name serves as the test's name and as its text in failure output, so it must be unique in the
// table and hold only letters, digits and underscores, which is all GoogleTest accepts there.
struct CommandLineCase {
    const char* Name;
    const char* CommandLine;
    QStringList Tokens;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing row would be shown as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.Name;
}

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, SplitsLikeTheSystem) {
    EXPECT_EQ(SplitParameters(QString::fromUtf8(GetParam().CommandLine)), GetParam().Tokens);
}

// Quotes group characters and are themselves dropped, even in the middle of a token: x"1 2"y
// becomes the one token x1 2y. The control character row is split into two literals because a b
// straight after \x02 would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CommandLine,
    testing::Values(CommandLineCase{"blanks_and_tabs", "  a\tb  c ", {"a", "b", "c"}},
                    CommandLineCase{"quoted_path",
                                    "setup /file:\"/tmp/a b/c.bin\" /admin",
                                    {"setup", "/file:/tmp/a b/c.bin", "/admin"}},
                    CommandLineCase{"empty_quotes_alone_skipped", "a \"\" b", {"a", "b"}},
                    CommandLineCase{"quotes_inside_group_blanks", "x\"1 2\"y", {"x1 2y"}},
                    CommandLineCase{"control_characters_separate",
                                    "a\x01\x02"
                                    "b\r\nc",
                                    {"a", "b", "c"}},
                    CommandLineCase{"unclosed_quote_runs_to_end", "\"a b", {"a b"}},
                    CommandLineCase{"nothing", "   ", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Parameters, SwitchesMatchByPrefixOrWholeTokenIgnoringCase) {
    TXParameters p;
    // The order matters: "/administrator" stands before "/Admin", so a search for "/admin" by
    // prefix would stop at 2 instead of 3. Item 1 still has its quotes, and SwitchValue has to
    // remove them.
    p.Items = {"/opt/x/kwsetup", "/FILE:\"/tmp/a b/c.bin\"", "/administrator", "/Admin", "/lg:"};
    EXPECT_EQ(p.IndexOfSwitch("/file:"), 1);
    EXPECT_EQ(p.SwitchValue("/file:"), "/tmp/a b/c.bin");
    // "/admin" matches only a whole token, not "/administrator".
    EXPECT_EQ(p.IndexOfSwitch("/admin"), 3);
    EXPECT_TRUE(p.HasSwitch("/lg:"));
    // A switch without a value and a missing switch both give an empty value. Only HasSwitch or
    // IndexOfSwitch tells them apart.
    EXPECT_EQ(p.SwitchValue("/lg:"), "");
    EXPECT_EQ(p.IndexOfSwitch("/start:"), -1);
    EXPECT_EQ(p.SwitchValue("/start:"), "");
}

struct MacroCase {
    const char* Name;
    const char* Text;
    const char* Expanded;
};

void PrintTo(const MacroCase& c, std::ostream* os) {
    *os << c.Name;
}

// Fixed paths and a fixed clock make each expansion the same on any machine. TearDown takes back
// only the clock, not the path values.
class Macros : public testing::TestWithParam<MacroCase> {
protected:
    void SetUp() override {
        TXPathValues v;
        // Folder values end in a slash, so "<exe>x" becomes "/opt/setup/x" with nothing added
        // between. ExeName names a file and has none.
        v.Exe = "/opt/setup/";
        v.ExeName = "/opt/setup/kwsetup";
        v.Temp = "/tmp/";
        v.Windows = "/";
        v.System = "/usr/lib/";
        v.Computer = "box";
        v.User = "ann";
        v.Desktop = "/home/ann/Desktop/";
        v.MyDocuments = "/home/ann/Documents/";
        v.MyMusic = "/home/ann/Music/";
        v.AppData = "/home/ann/.local/share/";
        v.Home = "/home/ann/";
        v.ProgramFiles = "/opt/";
        v.UserPrograms = "/home/ann/Programs/";
        SetPathValues(v);
        // 2021-03-05 18:00 as a day count with its fraction.
        SetMacroClock([] { return 44260.75; });
    }
    // An empty function takes the fixed clock away, so that later tests do not go on reading
    // 44260.75.
    void TearDown() override { SetMacroClock({}); }
};

TEST_P(Macros, Expand) {
    EXPECT_EQ(ApplyStringFunctions(QString::fromUtf8(GetParam().Text)),
              QString::fromUtf8(GetParam().Expanded));
}

// <EXE> stays while <PF> expands, because only some macros ignore case. <data> comes out empty, as
// SetUp gives it no value. <low> and <up> also fold the text before them, while <reg> cleans only
// from its place to the end of the line: "a/b c?d  " becomes "a_b c_d", with the end blanks gone.
INSTANTIATE_TEST_SUITE_P(
    Table, Macros,
    testing::Values(
        MacroCase{"base_macros_exact_case", "<exe>x <exen> <tmp><com>-<user> <data>.",
                  "/opt/setup/x /opt/setup/kwsetup /tmp/box-ann ."},
        MacroCase{"program_folder_in_capitals_stays", "<EXE>a", "<EXE>a"},
        MacroCase{"program_files_in_capitals_expands", "<PF>Corvel", "/opt/Corvel"},
        MacroCase{"shell_macros_any_case", "<Desk>|<MYDOC>|<mymusic>|<AppData>|<home>|<wpf>",
                  "/home/ann/Desktop/|/home/ann/Documents/|/home/ann/Music/|"
                  "/home/ann/.local/share/|/home/ann/|/home/ann/Programs/"},
        MacroCase{"now_is_days_and_time", "v<now>", "v44260.7500"},
        MacroCase{"low_folds_the_whole_text", "<pf>ABC<low>Def", "/opt/abcdef"},
        MacroCase{"up_folds_the_whole_text", "ab<up>c", "ABC"},
        MacroCase{"reg_cleans_the_rest_of_its_line", "Key\n<reg>a/b c?d  ", "Key\na_b c_d"},
        MacroCase{"short_keeps_the_path", "  <short>/opt/a b/c", "/opt/a b/c"},
        MacroCase{"unknown_macro_stays", "<nothing>", "<nothing>"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A TEST_F has no parameter, so this body must not call GetParam, although the fixture offers it.
TEST_F(Macros, InstallerFunctionsTakePartOnlyWhileRegistered) {
    // The id is what removes the function again. Left registered, it would also expand <install>
    // in tests that run later.
    const int id = AddStringFunction(
        [](const QString& t) { return ReplaceMacro("<install>", "/opt/Corvel/", t, true); });
    EXPECT_EQ(ApplyStringFunctions("<install>bin"), "/opt/Corvel/bin");
    RemoveStringFunction(id);
    EXPECT_EQ(ApplyStringFunctions("<install>bin"), "<install>bin");
}

// Order is the exact result for A against B: 1 when A is newer, 0 when they are equal.
struct VersionCase {
    const char* A;
    const char* B;
    int Order;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.A << " vs " << c.B;
}

class Versions : public testing::TestWithParam<VersionCase> {};

TEST_P(Versions, Compare) {
    EXPECT_EQ(CompareVersionText(GetParam().A, GetParam().B), GetParam().Order);
    // Swapping the sides must turn the sign, which also covers the -1 result that no row lists.
    EXPECT_EQ(CompareVersionText(GetParam().B, GetParam().A), -GetParam().Order);
}

// Parts compare as numbers, so 1.10 is above 1.9, and missing or unreadable parts count as 0. Rows
// are named by index because version texts contain dots, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Table, Versions,
    testing::Values(VersionCase{"1.2", "1.2.0.0", 0}, VersionCase{"1.10", "1.9", 1},
                    VersionCase{"2.0.0.1", "2.0.0.0", 1}, VersionCase{"1.x.3", "1.0.3.0", 0},
                    // Parts are unsigned 16-bit values: 65536 wraps to 0, -1 is 65535.
                    VersionCase{"65536", "0", 0}, VersionCase{"-1", "65534", 1},
                    VersionCase{"", "0.0.0.0", 0}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(VersionRoutines, PartsFractionsAndRanges) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ParseVersion("5.0.12"), (TXVersionParts{5, 0, 12, 0}));
    EXPECT_EQ(ParseVersion("a.b.c.d.e"), (TXVersionParts{0, 0, 0, 0}));
    EXPECT_EQ(FormatVersion({5, 1, 0, 7}), "5.1.0.7");
    // The number's digits go behind the decimal point, so 12 gives 0.12 and 105 gives 0.105. That
    // makes 1 and 10 the same fraction, 0.1.
    for (auto [n, f] : {std::pair{10, 0.1}, {1, 0.1}, {5, 0.5}, {12, 0.12}, {0, 0.0}, {105, 0.105}})
        EXPECT_DOUBLE_EQ(MinorAsFraction(n), f) << n;
    EXPECT_TRUE(VersionInRange("1.12", "1.5", "1.12.0.0"));
    EXPECT_FALSE(VersionInRange("1.4.9", "1.5", "2.0"));
}

TEST(StringRoutines, PositionsMarksAndMacros) {
    // Positions count from 1, and 0 means not found. Starting at 3 skips the b at 2 and finds the
    // one at 5.
    EXPECT_EQ(PosFromCase("b", "abcabc", 3, true), 5);
    EXPECT_EQ(PosFromCase("B", "abcabc", 1, true), 0);
    EXPECT_EQ(PosFromCase("B", "abcabc", 1, false), 2);
    EXPECT_EQ(PosFromCase("", "abc", 1, false), 0);
    EXPECT_EQ(PosFromCase("c", "abc", 9, false), 0);
    EXPECT_EQ(ReplaceMacro("<A>", "x", "<a><A>b<a>", false), "xxbx");
    // Inserted text is not searched again. Otherwise a replacement that contains its own macro
    // would never come to an end.
    EXPECT_EQ(ReplaceMacro("<A>", "<A><A>", "<A>", true), "<A><A>");
    // The search starts at position 4, the first closing mark, so the pair around b is passed over
    // and d is found.
    EXPECT_EQ(TextBetweenMarks("[", "]", "a[b]c[d]", 4, true), "d");
    EXPECT_EQ(TextBetweenMarks("[", "]", "a[b", 1, true), "");
}

TEST(StringRoutines, BooleansNamesQuotesFieldsRectangles) {
    // Numbers are true unless zero, even negative ones. Of the words, "true" counts and "yes" does
    // not.
    for (auto [text, value] : {std::pair{"", false},
                               {"true", true},
                               {"False", false},
                               {"0", false},
                               {"12", true},
                               {"yes", false},
                               {"-3", true}})
        EXPECT_EQ(TextToBool(text), value) << text;
    // The last letter is two bytes in UTF-8 but one character, so it gives a single underscore.
    // Blanks at both ends go, while the one inside stays.
    EXPECT_EQ(CleanName("  a/b c?d.e:f_g!#*-\xC3\xA9 "), "a_b c_d.e:f_g!#*-_");
    EXPECT_EQ(QuoteText("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(DequoteText("\"a\"\"b\"", '"'), "a\"b");
    EXPECT_EQ(TextBefore("key=value=x", "="), "key");
    EXPECT_EQ(TextAfter("key=value=x", "="), "value=x");
    EXPECT_EQ(TextAfter("key", "="), "");
    EXPECT_EQ(FieldOf("a,b,,d", ",", 3), "d");
    EXPECT_EQ(FieldOf("a,b", ",", 5), "");
    // The text holds left, top, right and bottom, with right and bottom just outside the
    // rectangle: 31 - 1 gives width 30 and 42 - 2 gives height 40.
    EXPECT_EQ(TextToRect("1, 2,31,42"), QRect(QPoint(1, 2), QSize(30, 40)));
    EXPECT_EQ(RectToText(TextToRect("1,2,31,42")), "1,2,31,42");
    EXPECT_EQ(SafeFormat("%s needs %d", {"Setup", 3}), "Setup needs 3");
    // A bad or mismatched format gives the format text itself.
    EXPECT_EQ(SafeFormat("%d%%%", {"x"}), "%d%%%");
}

} // namespace
