// The RTF writer: what the rich edit control saves reads back with the same paragraphs,
// layout, character formats, lists and links.
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rtf_writer.h"
#include "tests/host/rtf/rtf_test_support.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

using namespace rtf_testing;

namespace {

// Text without a family of its own shows in the document's default font.
QString Describe(const QTextCharFormat& f, const QTextDocument& document) {
    const QStringList families = f.fontFamilies().toStringList();
    // Weight is reduced to bold or not, so two weights above Medium count as equal. Colours are
    // read only when their property is set, which keeps "auto" distinct from an explicit black.
    QStringList parts{
        families.isEmpty() ? document.defaultFont().family() : families.join(u','),
        QString::number(f.fontPointSize()),
        f.fontWeight() > QFont::Medium ? "b" : "",
        f.fontItalic() ? "i" : "",
        f.fontUnderline() ? "u" : "",
        f.fontStrikeOut() ? "s" : "",
        QString::number(f.verticalAlignment()),
        f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "auto",
        f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : "none",
        f.isAnchor() ? f.anchorHref() : "",
        f.boolProperty(host::kRichProtectedProperty) ? "protected" : "",
        f.hasProperty(host::kRichCharsetProperty)
            ? QString::number(f.intProperty(host::kRichCharsetProperty))
            : "",
        QString::number(f.intProperty(host::kRichPitchProperty)),
        QString::number(f.fontStyleHint())};
    return parts.join(u'|');
}

// Every paragraph with its layout and its runs of equally formatted characters. Placeholders
// are left out, as the writer leaves them out.
QStringList Describe(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        QStringList tabs;
        // Lengths are compared in twips, the unit RTF stores, and not in the pixels the document
        // holds.
        for (const QTextOption::Tab& tab : f.tabPositions())
            tabs << QString::number(host::PixelsToTwips(tab.position)) + "/" +
                        QString::number(tab.type);
        QString list;
        // For numbered lists the item's own text is added, so a restarted count or a lost suffix
        // shows as a difference. The second decimal item of BuildEdited has style -4 and text
        // "2)", which gives "-42)"; a disc item has the style alone.
        if (const QTextList* textList = block.textList()) {
            const auto style = textList->format().style();
            list = QString::number(style);
            if (style != QTextListFormat::ListDisc)
                list += textList->itemText(block);
        }
        lines << QStringLiteral("paragraph %1 li%2 ri%3 fi%4 sb%5 sa%6 tabs[%7] list[%8]")
                     .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(host::PixelsToTwips(f.leftMargin()))
                     .arg(host::PixelsToTwips(f.rightMargin()))
                     .arg(host::PixelsToTwips(f.textIndent()))
                     .arg(host::PixelsToTwips(f.topMargin()))
                     .arg(host::PixelsToTwips(f.bottomMargin()))
                     .arg(tabs.join(u' '), list);
        QString run, runFormat;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Skipping a placeholder does not end the current run: text on both sides of it joins
            // into one run when the formats match.
            if (fragment.charFormat().objectType() != QTextFormat::NoObject)
                continue;
            const QString format = Describe(fragment.charFormat(), document);
            // Qt may split text into fragments over properties that the description ignores.
            // Joining neighbours with equal descriptions keeps such splits from counting as
            // differences.
            if (format != runFormat && !run.isEmpty()) {
                lines << "  [" + run + "] " + runFormat;
                run.clear();
            }
            runFormat = format;
            run += fragment.text();
        }
        // Inside the loop a run is written out only when the format changes, so the paragraph's
        // last run is still pending here.
        if (!run.isEmpty())
            lines << "  [" + run + "] " + runFormat;
    }
    return lines;
}

// Writes the document, reads the result and describes it. The checks are EXPECT because gtest's
// ASSERT macros need a function returning void. Both reads go into the same document, so the
// comparison also relies on a read replacing the earlier content.
QStringList RoundTripped(const QTextDocument& document) {
    const QByteArray rtf = host::WriteRtf(document);
    QTextDocument back;
    EXPECT_TRUE(host::ReadRtfDocument(rtf, back).ok()) << rtf.constData();
    EXPECT_FALSE(host::ReadRtfDocument(rtf, back).truncated);
    return Describe(back);
}

class WrittenFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(WrittenFixture, ReadsBackTheSame) {
    const ReadDocument read = Read(Fixture(QLatin1String(GetParam())));
    ASSERT_TRUE(read.result.ok());
    // The yardstick is the first reading of the fixture, not its bytes: the test is about what
    // writing and reading again changes, not about how the reader understood the file.
    EXPECT_EQ(RoundTripped(*read.document), Describe(*read.document));
}

INSTANTIATE_TEST_SUITE_P(Rtf, WrittenFixture,
                         ::testing::Values("headings.rtf", "lists.rtf", "tabs.rtf", "codepages.rtf",
                                           "unicode.rtf", "links.rtf", "object.rtf",
                                           "resources/lang/en/kvthelp.rtf",
                                           "resources/lang/en/kvtlicense.rtf",
                                           "resources/lang/en/kvtcardhelp.rtf"),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so folder and extension go: "resources/lang/en/kvthelp.rtf" becomes
                             // "kvthelp".
                             QString name = QString::fromLatin1(info.param).section(u'/', -1);
                             return name.remove(".rtf").toStdString();
                         });

// A document as the control's attribute setters build it.
void BuildEdited(QTextDocument& doc) {
    // The formats derived from "plain" below set a size but mostly no family, so Describe falls
    // back to this font for them.
    doc.setDefaultFont(QFont("DejaVu Sans", 10));
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(10);
    cursor.setBlockFormat(centred);
    QTextCharFormat title;
    title.setFontFamilies(QStringList{"DejaVu Serif"});
    title.setFontPointSize(18);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(10, 20, 200));
    // Braces and backslashes are RTF syntax; written unescaped they would open groups or control
    // words and vanish from the text.
    cursor.insertText("Title {with} \\braces\\", title);

    QTextBlockFormat indented;
    indented.setLeftMargin(30);
    indented.setRightMargin(12);
    indented.setTextIndent(10);
    indented.setTabPositions(
        {QTextOption::Tab(40, QTextOption::LeftTab), QTextOption::Tab(120, QTextOption::RightTab)});
    cursor.insertBlock(indented);
    QTextCharFormat plain;
    plain.setFontPointSize(10);
    cursor.insertText("a\tb\tc ", plain);
    QTextCharFormat styled = plain;
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setFontStrikeOut(true);
    styled.setBackground(QColor(255, 255, 0));
    styled.setProperty(host::kRichProtectedProperty, true);
    cursor.insertText("styled", styled);
    QTextCharFormat cyrillic = plain;
    cyrillic.setFontFamilies(QStringList{"DejaVu Sans"});
    cyrillic.setProperty(host::kRichCharsetProperty, 204);
    cursor.insertText(QString::fromUtf8(" \u041c\u0438\u0440"), cyrillic);
    // Each character needs another notation: é and € exist in code page 1252, the no-break space
    // has its own control symbol, and the emoji lies beyond 16 bits and takes two units.
    cursor.insertText(QString::fromUtf8(" caf\u00e9 \u20ac\u00a0\U0001F600"), plain);
    // A line separator breaks the line within the paragraph, so "next line" must not come back as
    // a paragraph of its own.
    cursor.insertText(QString(QChar::LineSeparator) + "next line", plain);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setTopMargin(6);
    cursor.insertBlock(justified);
    cursor.insertText("See ", plain);
    QTextCharFormat link = plain;
    link.setAnchor(true);
    // The target is already percent-encoded; decoding it, or encoding its percent signs again,
    // would change the link.
    link.setAnchorHref("https://example.com/a?b=c&d=%C3%A9");
    link.setFontUnderline(true);
    cursor.insertText("the site", link);
    // The same target in a second format makes two fragments of one link, which must still be
    // found as a single range.
    QTextCharFormat linkBold = link;
    linkBold.setFontWeight(QFont::Bold);
    cursor.insertText(" now", linkBold);
    cursor.insertText(" and ", plain);
    QTextCharFormat mail = plain;
    mail.setAnchor(true);
    mail.setAnchorHref("mailto:help@example.com");
    cursor.insertText("mail", mail);
    QTextCharFormat sup = plain;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText("2", sup);

    // createList makes the current paragraph the first item, and insertBlock without a format
    // inherits the list for the second. The fresh format at the top of each round leaves the
    // previous list, so the two lists stay separate.
    for (const auto style : {QTextListFormat::ListDisc, QTextListFormat::ListDecimal}) {
        QTextBlockFormat item;
        item.setLeftMargin(24);
        cursor.insertBlock(item);
        QTextListFormat listFormat;
        listFormat.setStyle(style);
        listFormat.setNumberSuffix(")");
        cursor.createList(listFormat);
        cursor.insertText("first", plain);
        cursor.insertBlock();
        cursor.insertText("second", plain);
    }
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat mono = plain;
    mono.setFontFamilies(QStringList{"DejaVu Sans Mono"});
    mono.setFontStyleHint(QFont::TypeWriter);
    mono.setProperty(host::kRichPitchProperty, 1);
    mono.setFontFixedPitch(true);
    cursor.insertText("code", mono);
    cursor.insertBlock(QTextBlockFormat(), plain); // an empty last paragraph
}

TEST(RtfWriter, EditedDocumentsReadBackTheSame) {
    QTextDocument doc;
    BuildEdited(doc);
    const QStringList before = Describe(doc);
    EXPECT_EQ(RoundTripped(doc), before);
    // The paragraphs as the control shows them, including the link ranges.
    QTextDocument back;
    ASSERT_TRUE(host::ReadRtfDocument(host::WriteRtf(doc), back).ok());
    // toRawText keeps no-break spaces and line separators, which toPlainText would turn into
    // ordinary spaces and newlines, hiding their loss.
    EXPECT_EQ(back.toRawText(), doc.toRawText());
    const host::RichLink link = host::RichLinkAt(back, PositionOf(back, "site"));
    EXPECT_EQ(link.href, "https://example.com/a?b=c&d=%C3%A9");
    EXPECT_EQ(link.start, PositionOf(back, "the site"));
    // The end is exclusive: it equals the start of " and ", so the range covers "the site now"
    // across the change to bold.
    EXPECT_EQ(link.end, PositionOf(back, " and "));
}

TEST(RtfWriter, WritesSevenBitRtfThatOtherReadersUnderstand) {
    QTextDocument doc;
    BuildEdited(doc);
    // A quote would end the field's target early.
    QTextCharFormat quoted;
    quoted.setAnchor(true);
    quoted.setAnchorHref("https://example.com/a?b=\"c\"");
    // A new cursor stands at position 0, so this link goes in front of the title.
    QTextCursor(&doc).insertText("quoted", quoted);
    const QByteArray rtf = host::WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative and
    // let them pass.
    EXPECT_TRUE(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }));
    for (const char* expected :
         {"caf\\'e9 \\'80\\~\\u-10179?\\u-8704?", "\\u1052?\\u1080?\\u1088?",
          "\\{with\\} \\\\braces\\\\",
          "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a?b=%22c%22\"}}{\\fldrslt{",
          "{\\pntext \\bullet\\tab}{\\*\\pn\\pnlvlblt",
          "{\\pntext 2)\\tab}{\\*\\pn\\pnlvlbody\\pndec"})
        EXPECT_TRUE(rtf.contains(expected)) << expected << "\n" << rtf.constData();
}

TEST(RtfWriter, SelectionsWriteOnlyTheirCharacters) {
    QTextDocument doc;
    BuildEdited(doc);
    const int from = PositionOf(doc, "styled");
    // Three characters into "the site" the selection ends inside the link, so the last paragraph
    // reads "See the" while the link keeps its whole target.
    const int to = PositionOf(doc, "the site") + 3;
    QTextDocument part;
    ASSERT_TRUE(host::ReadRtfDocument(host::WriteRtf(doc, from, to), part).ok());
    EXPECT_EQ(Paragraphs(part).first(), QStringLiteral("styled \u041c\u0438\u0440 caf\u00e9 "
                                                       "\u20ac\u00a0\U0001F600\u2028next line"));
    EXPECT_EQ(Paragraphs(part).last(), "See the");
    // Each format is described against its own document, because the fallback font comes from
    // there.
    EXPECT_EQ(Describe(CharFormatOf(part, "styled"), part),
              Describe(CharFormatOf(doc, "styled"), doc));
    // Only part of this paragraph was selected, yet it keeps its alignment.
    EXPECT_EQ(BlockFormatOf(part, "See").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(host::RichLinkAt(part, PositionOf(part, "the")).href,
              "https://example.com/a?b=c&d=%C3%A9");
}

} // namespace
