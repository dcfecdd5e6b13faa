// The RTF reader on the project's fixtures: the paragraphs it builds, their layout, the
// character formats, code pages, Unicode, lists, links and placeholders.
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader.h"
#include "tests/host/rtf/rtf_test_support.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtf_testing;

namespace {

// A picture or object takes up this one character in the text; its kind and size are in the
// character format.
const QChar kPlaceholder(QChar::ObjectReplacementCharacter);
// \line breaks the line but not the paragraph, so it shows up inside a paragraph's text and not as
// a new entry in the list.
const QChar kLineBreak(QChar::LineSeparator);

// A fixture file and the text of its paragraphs in order.
struct FixtureCase {
    const char* file;
    QStringList paragraphs;
};

// Lets GoogleTest name a failing case by its file.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.file;
}

class FixtureParagraphs : public ::testing::TestWithParam<FixtureCase> {};

// Compares text only; the formats have tests of their own below. The check on truncated makes sure
// that a fixture was read to its end.
TEST_P(FixtureParagraphs, ReadAsWritten) {
    const ReadDocument read = Read(Fixture(QLatin1String(GetParam().file)));
    ASSERT_TRUE(read.result.ok());
    EXPECT_FALSE(read.result.truncated);
    EXPECT_EQ(Paragraphs(*read.document), GetParam().paragraphs);
}

// Each list ends with an empty string, because a paragraph end opens a new paragraph even when
// nothing comes after it.
INSTANTIATE_TEST_SUITE_P(
    Rtf, FixtureParagraphs,
    ::testing::Values(
        FixtureCase{"headings.rtf",
                    {"Card recovery notes", "Heading two",
                     "Justified serif text with italic, underline, struck and red words.",
                     "right aligned mono",
                     QStringLiteral("Water2 and E = mc2; locked text") + kLineBreak + "second line",
                     ""}},
        // Written-out numbers of paragraphs that the reader numbers itself are dropped;
        // those of lists it does not read (\ls) stay as text.
        FixtureCase{"lists.rtf",
                    {"Before the list", "First bullet", "Second bullet", "Step one", "Step two",
                     "Step three", "Letter item", QString::fromUtf8("\u2022\tLegacy bullet"),
                     QString::fromUtf8("\u2022\tWord list item"), "After the list", ""}},
        // Table cells are read as tab-separated text, one row per paragraph.
        FixtureCase{"tabs.rtf",
                    {"Name\tSize\tRatio", "photo.jpg\t1024\t1.5", "movie.mov\t20480\t12.25",
                     "one\ttwo", "three\tfour", "after table", ""}},
        FixtureCase{"codepages.rtf",
                    {QString::fromUtf8("Caf\u00e9 \u20ac 5 \u201cquoted\u201d"),
                     QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440"),
                     QString::fromUtf8("\u3042\u3044"), QString::fromUtf8("\u0160\u00e1\u010d"),
                     ""}},
        FixtureCase{"ansicpg1251.rtf",
                    {QString::fromUtf8("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442"), ""}},
        FixtureCase{"unicode.rtf",
                    {QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442"),
                     QString::fromUtf8("\u4e2d\u6587"), QString::fromUtf8("\u3042 and \u3044"),
                     QString::fromUtf8("\U0001F600 smile"), QString::fromUtf8("\u20ac euro"),
                     QString::fromUtf8("\u00e9 single"), ""}},
        FixtureCase{"links.rtf",
                    {"Visit our site today.", "Write to us.", "Jump down here.",
                     "Page 7 of the manual.", "local file", ""}},
        FixtureCase{"object.rtf",
                    {QStringLiteral("Before ") + kPlaceholder + " after.",
                     QStringLiteral("Bare ") + kPlaceholder + " object.", ""}},
        FixtureCase{"picture.rtf",
                    {QStringLiteral("Logo: ") + kPlaceholder + ".",
                     QStringLiteral("Shape: ") + kPlaceholder + " done.",
                     QStringLiteral("Binary: ") + kPlaceholder + " end.", ""}}));

TEST(RtfReader, HeadingsCarryTheirParagraphAndCharacterFormats) {
    const ReadDocument read = Read(Fixture("headings.rtf"));
    // Refers into read, which owns the document and so has to stay alive for the whole test.
    const QTextDocument& doc = *read.document;

    const QTextBlockFormat title = BlockFormatOf(doc, "Card recovery");
    // An alignment can carry vertical flags as well, so only the horizontal part is compared.
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(title.topMargin(), 16.0); // 240 twips
    EXPECT_DOUBLE_EQ(title.bottomMargin(), 8.0);
    const QTextCharFormat titleText = CharFormatOf(doc, "Card recovery");
    EXPECT_EQ(titleText.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
    EXPECT_EQ(titleText.fontStyleHint(), QFont::SansSerif);
    EXPECT_EQ(titleText.intProperty(host::kRichCharsetProperty), 0);
    EXPECT_DOUBLE_EQ(titleText.fontPointSize(), 20.0);
    EXPECT_EQ(titleText.fontWeight(), QFont::Bold);
    EXPECT_EQ(titleText.foreground().color(), QColor(31, 78, 121));

    const QTextBlockFormat justified = BlockFormatOf(doc, "Justified");
    EXPECT_EQ(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // 48 pixels are 720 twips, at 15 twips to the pixel; the first-line indent of 24 is 360.
    EXPECT_DOUBLE_EQ(justified.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(justified.rightMargin(), 48.0);
    EXPECT_DOUBLE_EQ(justified.textIndent(), 24.0);
    const QTextCharFormat serif = CharFormatOf(doc, "Justified");
    EXPECT_EQ(serif.fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    EXPECT_EQ(serif.intProperty(host::kRichPitchProperty), 2);
    // Asked with hasProperty() because intProperty() gives 0 for a property that is not there, the
    // same as for a charset of 0.
    EXPECT_FALSE(serif.hasProperty(host::kRichCharsetProperty));
    EXPECT_NE(serif.fontWeight(), QFont::Bold);
    EXPECT_FALSE(serif.hasProperty(QTextFormat::ForegroundBrush)); // \cf0: automatic colour

    EXPECT_TRUE(CharFormatOf(doc, "italic").fontItalic());
    EXPECT_TRUE(CharFormatOf(doc, "underline").fontUnderline());
    EXPECT_TRUE(CharFormatOf(doc, "struck").fontStrikeOut());
    EXPECT_EQ(CharFormatOf(doc, "red").foreground().color(), QColor(200, 30, 30));
    // The search text starts with the space right after "red", so it checks that the colour stops
    // exactly where the word does.
    EXPECT_FALSE(CharFormatOf(doc, " words").hasProperty(QTextFormat::ForegroundBrush));

    EXPECT_EQ(BlockFormatOf(doc, "right aligned").alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const QTextCharFormat mono = CharFormatOf(doc, "right aligned");
    EXPECT_TRUE(mono.fontFixedPitch());
    EXPECT_EQ(mono.intProperty(host::kRichPitchProperty), 1);
    EXPECT_DOUBLE_EQ(mono.fontPointSize(), 9.0);

    // The line reads "Water2 and E = mc2;", so the characters after each 2 tell the two apart: the
    // first is lowered, the second raised.
    EXPECT_EQ(CharFormatOf(doc, "2 and").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(CharFormatOf(doc, "2;").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(CharFormatOf(doc, "locked").boolProperty(host::kRichProtectedProperty));
    // As with the colour above, the space right after "locked" must already be free of the
    // protection.
    EXPECT_FALSE(CharFormatOf(doc, " text").boolProperty(host::kRichProtectedProperty));
    EXPECT_DOUBLE_EQ(doc.defaultTextOption().tabStopDistance(), 48.0); // \deftab720
}

TEST(RtfReader, NumberedParagraphsBecomeListsAndLegacyBulletsStayText) {
    const ReadDocument read = Read(Fixture("lists.rtf"));
    const QTextDocument& doc = *read.document;
    // Gives the list of the paragraph that contains the text, or null if that paragraph is in no
    // list.
    const auto listOf = [&](const char* text) {
        return doc.findBlock(PositionOf(doc, QLatin1String(text))).textList();
    };

    QTextList* bullets = listOf("First bullet");
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    // Both paragraphs must share one QTextList object. Two lists of one item each would look alike
    // for bullets, but numbered steps would each start again at 1.
    EXPECT_EQ(listOf("Second bullet"), bullets);
    EXPECT_EQ(bullets->count(), 2);
    // A numbered paragraph's text lines up at its left indent; the number hangs before it.
    EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "First bullet").leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(BlockFormatOf(doc, "First bullet").textIndent(), 0.0);

    QTextList* steps = listOf("Step one");
    ASSERT_NE(steps, nullptr);
    // The numbered steps follow the bullets directly and must still start a list of their own.
    EXPECT_NE(steps, bullets);
    EXPECT_EQ(steps->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(steps->format().numberSuffix(), ".");
    EXPECT_EQ(listOf("Step three"), steps);
    // itemText() works the number out from the item's place in the list, so "2." shows that the
    // steps are counted and not just copied from the file.
    EXPECT_EQ(steps->itemText(doc.findBlock(PositionOf(doc, "Step two"))), "2.");

    QTextList* letters = listOf("Letter item");
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->format().style(), QTextListFormat::ListLowerAlpha);
    // The bracket shows that the suffix comes from the file, since the steps above end in a full
    // stop.
    EXPECT_EQ(letters->itemText(doc.findBlock(PositionOf(doc, "Letter item"))), "a)");

    for (const char* text :
         {"Before the list", "Legacy bullet", "Word list item", "After the list"})
        EXPECT_EQ(listOf(text), nullptr) << text;
    // A hanging first line tabs to the paragraph's left indent: 360 twips from the margin,
    // 240 from where the first line starts.
    const QTextBlockFormat legacy = BlockFormatOf(doc, "Legacy bullet");
    // The first line starts at 24 - 16 = 8 pixels. The stop, 16 further on, lies at 24, so the
    // text behind the bullet's tab lines up with the lines below it.
    EXPECT_DOUBLE_EQ(legacy.leftMargin(), 24.0);
    EXPECT_DOUBLE_EQ(legacy.textIndent(), -16.0);
    ASSERT_EQ(legacy.tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(legacy.tabPositions()[0].position, 16.0);
}

TEST(RtfReader, TabStopsKeepTheirKindsAndTableCellsStartAtStops) {
    const ReadDocument read = Read(Fixture("tabs.rtf"));
    const QList<QTextOption::Tab> tabs = BlockFormatOf(*read.document, "photo.jpg").tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_DOUBLE_EQ(tabs[0].position, 200.0); // 3000 twips
    EXPECT_EQ(tabs[0].type, QTextOption::RightTab);
    // 300 pixels are 4500 twips. The stop lines numbers up at their decimal point, such as the 1.5
    // and 12.25 in this column.
    EXPECT_DOUBLE_EQ(tabs[1].position, 300.0);
    EXPECT_EQ(tabs[1].type, QTextOption::DelimiterTab);
    EXPECT_EQ(tabs[1].delimiter, u'.');

    const QList<QTextOption::Tab> cells = BlockFormatOf(*read.document, "three").tabPositions();
    // The first cell starts where the paragraph does, so a row of two cells needs only one stop,
    // for the second.
    ASSERT_EQ(cells.size(), 1);
    // 2000 twips are 133.33 pixels, which a double cannot hold exactly, hence the tolerance.
    EXPECT_NEAR(cells[0].position, 2000 / 15.0, 1e-9);
    // The stops made for table cells must not carry over into the paragraph after the table.
    EXPECT_TRUE(BlockFormatOf(*read.document, "after table").tabPositions().isEmpty());
}

TEST(RtfReader, HyperlinkFieldsBecomeAnchorsOverTheirResult) {
    const ReadDocument read = Read(Fixture("links.rtf"));
    const QTextDocument& doc = *read.document;
    // The cases without a link matter as much as the others: "Visit" and "today" stand on either
    // side of "our site" and show that the anchor does not spread to its neighbours.
    const struct {
        const char* text;
        const char* href; // empty: no link
    } cases[] = {
        {"our site", "https://www.example.com/corvello"},
        {"to us", "mailto:help@example.com"},
        {"down", "#steps"},                   // a bookmark, from an instruction split over groups
        {"local file", "file:///etc/passwd"}, // kept: the control decides what it opens
        {"7", ""},                            // another kind of field shows its result only
        {"Visit", ""},
        {"today", ""},
    };
    for (const auto& c : cases) {
        const int position = PositionOf(doc, QLatin1String(c.text));
        ASSERT_GE(position, 0) << c.text;
        const host::RichLink link = host::RichLinkAt(doc, position);
        EXPECT_EQ(link.href, QLatin1String(c.href)) << c.text;
        if (*c.href) {
            // The link must cover the field's result and nothing more. The end is the position
            // after its last character, so for "our site" it is the start plus 8.
            EXPECT_EQ(link.start, position) << c.text;
            EXPECT_EQ(link.end, position + int(qstrlen(c.text))) << c.text;
        } else {
            EXPECT_FALSE(link.valid()) << c.text;
        }
    }
    const QTextCharFormat site = CharFormatOf(doc, "our site");
    // The reader marks a link in the character format itself, as an anchor with a blue underlined
    // look, so the text shows as a link without a style sheet.
    EXPECT_TRUE(site.isAnchor());
    EXPECT_TRUE(site.fontUnderline());
    EXPECT_EQ(site.foreground().color(), QColor(0, 0, 255));
}

TEST(RtfReader, PicturesAndObjectsArePlaceholdersWithTheirSize) {
    // The sizes are in pixels. The two cases from object.rtf differ in kind: the first object
    // brings a result to show in its place, the second has none and stays an object.
    const struct {
        const char* file;
        const char* before; // text right before the placeholder
        host::RichPlaceholderKind kind;
        QSizeF size;
    } cases[] = {
        {"picture.rtf", "Logo: ", host::RichPlaceholderKind::Picture, {64, 32}},
        {"picture.rtf", "Shape: ", host::RichPlaceholderKind::Picture, {20, 20}},
        // An object with a result shows the result, here its picture.
        {"object.rtf", "Before ", host::RichPlaceholderKind::Picture, {96, 48}},
        {"object.rtf", "Bare ", host::RichPlaceholderKind::EmbeddedObject, {192, 96}},
    };
    for (const auto& c : cases) {
        const ReadDocument read = Read(Fixture(QLatin1String(c.file)));
        const int position = PositionOf(*read.document, QLatin1String(c.before));
        ASSERT_GE(position, 0) << c.before;
        const QTextCharFormat format =
            CharFormatOf(*read.document, QString(QChar(QChar::ObjectReplacementCharacter)));
        QTextCursor cursor(read.document.get());
        // A cursor's charFormat() describes the character before it, so the cursor has to stand
        // just behind the placeholder. For "Logo: " that is 6 characters and one more from where
        // the text was found.
        cursor.setPosition(position + int(qstrlen(c.before)) + 1);
        const QTextCharFormat placeholder = cursor.charFormat();
        EXPECT_EQ(placeholder.objectType(), host::kRichPlaceholderObjectType) << c.before;
        EXPECT_EQ(placeholder.intProperty(host::kRichPlaceholderProperty), int(c.kind)) << c.before;
        EXPECT_DOUBLE_EQ(placeholder.doubleProperty(host::kRichPlaceholderWidthProperty),
                         c.size.width())
            << c.before;
        EXPECT_DOUBLE_EQ(placeholder.doubleProperty(host::kRichPlaceholderHeightProperty),
                         c.size.height())
            << c.before;
    }
}

TEST(RtfReader, InsertsAtTheCursorInPlaceOfTheSelection) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Hello XXworld");
    // Selects the two X's, at positions 6 and 7. ReadRtf() must replace the selection and leave
    // "Hello " and "world" around it.
    cursor.setPosition(6);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    ASSERT_TRUE(host::ReadRtf("{\\rtf1 \\b bold\\b0 }", cursor).ok());
    EXPECT_EQ(doc.toPlainText(), "Hello boldworld");
    // The bold comes from the inserted RTF. The space after \b0 only ends the control word, so no
    // space is left before "world".
    EXPECT_EQ(CharFormatOf(doc, "bold").fontWeight(), QFont::Bold);
    // Without a paragraph end the paragraph keeps its own layout.
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // A paragraph end splits the paragraph; the ended paragraph takes the RTF's layout.
    QTextDocument split;
    QTextCursor at(&split);
    at.insertText("AB");
    // Puts the cursor between A and B, so that the paragraph end in the RTF has existing text on
    // both sides to divide.
    at.setPosition(1);
    ASSERT_TRUE(host::ReadRtf("{\\rtf1\\qc one\\par\\pard two}", at).ok());
    // The old text joins the new at both ends: "A" runs into the first paragraph and "B" into the
    // last. The extra brackets are needed because the macro would take the comma inside the braces
    // as the start of another argument.
    EXPECT_EQ(Paragraphs(split), (QStringList{"Aone", "twoB"}));
    // \qc applies to the whole ended paragraph, including the "A" that was there before. The \pard
    // after \par resets the layout for the next paragraph only and must not undo this one.
    EXPECT_EQ(split.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

} // namespace
