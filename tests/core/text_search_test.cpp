// Searching, extracting, replacing, quoting and filling texts, with 1-based positions and
// case folding of A-Z only.
#include "core/text/text_fill.h"
#include "core/text/text_replace.h"
#include "core/text/text_search.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Positions are 1-based, and an expected 0 means not found. The folded flag picks PosFromText in
// place of PosFrom.
struct SearchCase {
    const char* name;
    QString sub, s;
    int start, expected;
    bool folded;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheFirstPositionFromStart) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(c.folded ? PosFromText(c.sub, c.s, c.start) : PosFrom(c.sub, c.s, c.start),
              c.expected);
    // The byte search counts UTF-8 bytes, so its result equals the character position only for
    // ASCII text. The unfolded cases are all ASCII; one with an accented letter before the match
    // would need its own expected value.
    if (!c.folded) {
        EXPECT_EQ(PosFromA(c.sub.toUtf8(), c.s.toUtf8(), c.start), c.expected);
    }
}

// In overlapStart the attempt at position 1 fails on its second letter, and the search must resume
// at 2, not 3. A start of -5 acts as 1, and an empty search text gives 0 instead of matching
// everywhere.
INSTANTIATE_TEST_SUITE_P(Cases, Search,
                         ::testing::Values(SearchCase{"overlapStart", "ab", "aab", 1, 2, false},
                                           SearchCase{"overlapFromTwo", "aa", "aaa", 2, 2, false},
                                           SearchCase{"emptyText", "a", "", 1, 0, false},
                                           SearchCase{"emptySub", "", "abc", 1, 0, false},
                                           SearchCase{"startBelowOne", "a", "abc", -5, 1, false},
                                           SearchCase{"startPastEnd", "c", "abc", 4, 0, false},
                                           SearchCase{"caseSensitive", "B", "abc", 1, 0, false},
                                           SearchCase{"foldedAscii", "B", "abc", 1, 2, true},
                                           SearchCase{"foldedKeepsUnicodeCase",
                                                      QStringLiteral("\u00c9"),
                                                      QStringLiteral("a\u00e9"), 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextBetween, TakesTheTextBetweenDelimitersFromStart) {
    const QString s = QStringLiteral("x<a>1</a><a>2</a>");
    EXPECT_EQ(TextBetween("<a>", "</a>", s, 1), "1");
    // The first <a> begins at position 2, so a start of 6 lies past it and the pair opening at 10
    // is taken.
    EXPECT_EQ(TextBetween("<a>", "</a>", s, 6), "2");
    EXPECT_EQ(TextBetween("<a>", "</b>", s, 1), "");
    EXPECT_EQ(TextBetween("<b>", "</a>", s, 1), "");
    EXPECT_EQ(TextBetweenText("<A>", "</A>", s, 1), "1");
    EXPECT_EQ(TextBetweenA("<a>", "</a>", s.toUtf8(), 6), "2");
}

TEST(TextBetween, LastTakesEverythingUpToTheLastTail) {
    EXPECT_EQ(TextBetweenLastA("<t>", "</t>", "<t>1</t><t>2</t>"), "1</t><t>2");
    // The one tail stands before the head, so it cannot close it and the result is empty.
    EXPECT_EQ(TextBetweenLastA("<t>", "</t>", "</t><t>1"), "");
    EXPECT_EQ(LastPosA("ab", "abab", -1), 3);
    // -1 searches the whole text. A limit of 3 already rules out the match occupying bytes 3 and
    // 4, which leaves the one at 1.
    EXPECT_EQ(LastPosA("ab", "abab", 3), 1);
    EXPECT_EQ(LastPosA("ab", "abab", 0), 0);
}

TEST(ReplaceMulti, MakesOnePassWithTheFirstPatternInArrayOrder) {
    EXPECT_EQ(ReplaceMulti("abc", {"ab", "a", ""}, {"1", "2", "3"}), "1c");
    // Array order decides, not length: "a" wins over the longer "ab", and the b after it is copied
    // unchanged.
    EXPECT_EQ(ReplaceMulti("abc", {"a", "ab"}, {"b", "x"}), "bbc");
    EXPECT_EQ(ReplaceMulti("aaa", {""}, {"x"}), "aaa");
    // The a inside the inserted &amp; stays lower case, which shows that replacement text is not
    // scanned again.
    EXPECT_EQ(ReplaceMultiA("a&b", {"&", "a"}, {"&amp;", "A"}), "A&amp;b");
    EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
}

TEST(Quoting, DoublesTheQuoteAndReadsItBack) {
    EXPECT_EQ(QuoteIfNeeded("a\"b"), "\"a\"\"b\"");
    // A leading quote alone counts as already quoted, even with no closing one.
    EXPECT_EQ(QuoteIfNeeded("\"already"), "\"already");
    EXPECT_EQ(QuoteIfNeeded(""), "");
    EXPECT_EQ(Dequote("\"a\"\"b\""), "a\"b");
    EXPECT_EQ(Dequote("\"open"), "\"open");
    EXPECT_EQ(Dequote("plain"), "plain");
    EXPECT_EQ(Parenthesize("x"), "(x)");
}

TEST(Filling, PadsAndRepeats) {
    EXPECT_EQ(StringOfCharW(u'x', 3), "xxx");
    EXPECT_EQ(StringOfCharA('x', -1), "");
    EXPECT_EQ(PadLeft("7", u' ', 3), "  7");
    EXPECT_EQ(PadLeftA("1234", '0', 3), "1234");
    EXPECT_EQ(IntToStrZero(42, 6), "000042");
    EXPECT_EQ(IntToStrPadded(5, u'*', 2), "*5");
}

TEST(SanitizeName, KeepsOnlyTheAllowedCharacters) {
    // The outer blanks are trimmed while the inner one stays. Slash, backslash, question mark and
    // the two non-ASCII letters each become one underscore.
    EXPECT_EQ(SanitizeName(QStringLiteral("  a/b\\c:d*e?f\u00e9\u4e2d! #-._  ")),
              QStringLiteral("a_b_c:d*e_f__! #-._"));
}

TEST(GroupText, UpperCasesRegroupsAndKeepsNoTrailingSeparator) {
    EXPECT_EQ(GroupText(" ab-cd-ef ", "-", 2), "AB-CD-EF");
    // The old separators are dropped before grouping: ABCDEF is cut into threes, and a size of 0
    // leaves it in one piece.
    EXPECT_EQ(GroupText("ab-cd-ef", "-", 3), "ABC-DEF");
    EXPECT_EQ(GroupText("ab-cd-ef", "-", 0), "ABCDEF");
    EXPECT_EQ(GroupText(QStringLiteral("\u00e4b"), "-", 0), QStringLiteral("\u00e4B"));
}

TEST(BytesToHexStr, PutsTheSeparatorAfterEveryByte) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x7f};
    EXPECT_EQ(BytesToHexStr(bytes, 3, " "), "00 AB 7F ");
    EXPECT_EQ(BytesToHexStr(bytes, 0, " "), "");
}

} // namespace
