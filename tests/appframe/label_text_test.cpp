// Fitting label texts: the end, word and path ellipsis of one line, and the word-by-word
// shortening of wrapped text, which always ends.
#include "appframe/controls/label_text.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// The font is fixed by family and pixel size, so measured widths do not follow the screen's
// resolution. The expected texts below depend on these widths, down to the character where a cut
// falls.
QFontMetrics Metrics() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return QFontMetrics(font);
}

struct ElideCase {
    const char* name;
    TXEllipsis mode;
    QString text;
    // Giving a text instead of pixels keeps the table free of measured numbers. "Recove..." as the
    // width leaves exactly the room for that result, so keeping one more letter would overflow.
    QString widthOf; // the line gets the width of this text
    QString expected;
};

class ElideTable : public ::testing::TestWithParam<ElideCase> {};

TEST_P(ElideTable, ShortensToTheWidth) {
    const ElideCase& c = GetParam();
    const QFontMetrics m = Metrics();
    const int width = m.horizontalAdvance(c.widthOf);
    const QString result = ElideLine(m, c.text, width, c.mode);
    EXPECT_EQ(result, c.expected);
    // Two results may be wider than the line: xepNone leaves the text alone, and the bare dots are
    // the shortest answer, as in NoRoomLeavesTheDots, where the width is 0.
    if (c.mode != xepNone && result != QStringLiteral("...")) {
        EXPECT_LE(m.horizontalAdvance(result), width);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ElideTable,
    ::testing::Values(
        ElideCase{"FitsUnchanged", xepEndEllipsis, "Photos", "Photos", "Photos"},
        ElideCase{"NoneKeepsText", xepNone, "Recovered photos", "Rec", "Recovered photos"},
        ElideCase{"EmptyStaysEmpty", xepPathEllipsis, "", "", ""},
        ElideCase{"EndCutsCharacters", xepEndEllipsis, "Recovered photos", "Recove...",
                  "Recove..."},
        ElideCase{"WordCutsWholeWords", xepWordEllipsis, "Recovered photos from the card",
                  "Recovered photos fr...", "Recovered photos..."},
        ElideCase{"WordOfOneLongWordCutsCharacters", xepWordEllipsis, "Unrecoverable", "Unrec...",
                  "Unrec..."},
        ElideCase{"PathKeepsTheLastComponent", xepPathEllipsis,
                  "/media/card/DCIM/100CANON/IMG_0001.JPG", "/media/car.../IMG_0001.JPG",
                  "/media/car.../IMG_0001.JPG"},
        ElideCase{"PathWithBackslashes", xepPathEllipsis, "C:\\Users\\Photos\\IMG_0002.JPG",
                  "C:\\U...\\IMG_0002.JPG", "C:\\U...\\IMG_0002.JPG"},
        ElideCase{"PathWithoutSeparatorCutsTheEnd", xepPathEllipsis, "IMG_0001_holiday.JPG",
                  "IMG_00...", "IMG_00..."},
        ElideCase{"PathWhoseLastComponentIsTooWide", xepPathEllipsis,
                  "/media/IMG_0001_holiday_at_the_sea.JPG", "/IMG_0001_h...", "/IMG_0001_h..."},
        ElideCase{"NoRoomLeavesTheDots", xepEndEllipsis, "Recovered", "", "..."}),
    [](const ::testing::TestParamInfo<ElideCase>& info) { return info.param.name; });

// The width suits "First l...", so the first line is cut while "Short" already fits and gets no
// dots. The line break between them has to survive.
TEST(ElideLines, ShortensEveryLineOnItsOwn) {
    const QFontMetrics m = Metrics();
    const int width = m.horizontalAdvance(QStringLiteral("First l..."));
    EXPECT_EQ(ElideLines(m, QStringLiteral("First line is long\nShort"), width, xepEndEllipsis),
              QStringLiteral("First l...\nShort"));
}

struct ShortenCase {
    const char* name;
    QString text;
    // Zero gives a rectangle without height, which must still leave one line of text.
    int lines;       // the rectangle's height in lines
    QString widthOf; // the rectangle's width is that of this text
    QString expected;
};

class ShortenTable : public ::testing::TestWithParam<ShortenCase> {};

// The result is compared with the table and then measured again, so a wrong expectation in a row
// that overflows the rectangle would fail too.
TEST_P(ShortenTable, CutsWordsUntilTheTextFits) {
    const ShortenCase& c = GetParam();
    const QFontMetrics m = Metrics();
    const QRect bounds(0, 0, m.horizontalAdvance(c.widthOf), c.lines * m.height());
    const QString result = ShortenWrappedText(m, c.text, bounds, 0);
    EXPECT_EQ(result, c.expected);
    // The wrap width is the rectangle less the dots, which is why some widths in the table end in
    // six dots: "one two three......" leaves "one two three..." for wrapping, and the eight words
    // shrink to "one two three" over "four five six...". The lower limit of one line height covers
    // the rows with 0 lines. In NarrowRectangleKeepsTheFirstWord the wrap width even falls below
    // zero, and the first word still stays.
    EXPECT_LE(WrappedTextHeight(m, result, bounds.width() - m.horizontalAdvance("..."), 0),
              std::max(bounds.height(), m.height()));
}

INSTANTIATE_TEST_SUITE_P(
    Wrapped, ShortenTable,
    ::testing::Values(
        ShortenCase{"FitsUnchanged", "Two words", 1, "Two words and more", "Two words"},
        ShortenCase{"EmptyStaysEmpty", "", 2, "Two words", ""},
        ShortenCase{"CutsTheLastWords", "one two three four five six seven eight", 2,
                    "one two three......", "one two three four five six..."},
        ShortenCase{"NoHeightKeepsOneLine", "one two three four five six", 0, "one two......",
                    "one two..."},
        // Words are not broken: one long word is one line, which is never cut further.
        ShortenCase{"OneLongWordStaysOneLine", "abcdefghijklmnopqrstuvwxyz0123456789", 0,
                    "abcdefgh...", "abcdefghijklmnopqrstuvwxyz0123456789"},
        ShortenCase{"NarrowRectangleKeepsTheFirstWord", "abc def", 0, "", "abc..."}),
    [](const ::testing::TestParamInfo<ShortenCase>& info) { return info.param.name; });

} // namespace
