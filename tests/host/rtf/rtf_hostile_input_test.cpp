// The RTF reader on damaged and hostile documents: deep nesting, truncation, binary data
// announced longer than the file, numbers out of range, text that is not RTF, and embedded
// objects, which must never come alive.
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader.h"
#include "tests/host/rtf/rtf_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFrame>
#include <gtest/gtest.h>

using namespace rtf_testing;

namespace {

// Builds the long runs of braces for the nesting cases. The piece is a C string, so it cannot
// contain a zero byte.
QByteArray Repeated(const char* piece, int times) {
    return QByteArray(piece).repeated(times);
}

TEST(RtfHostileInput, DeepNestingIsReadWithoutRecursion) {
    // In the third case the reader shows nothing of the unknown destination, but must still count
    // the braces inside it to find "visible" after its end. In the last one the document is over
    // at its first closing brace, so the braces and the "b" behind it are ignored and nothing
    // counts as truncated.
    const struct {
        const char* name;
        QByteArray rtf;
        QString text;
        bool truncated;
    } cases[] = {
        {"closed",
         "{\\rtf1 " + Repeated("{", 10000) + "\\b deep" + Repeated("}", 10000) + " after}",
         "deep after", false},
        {"never closed", "{\\rtf1 " + Repeated("{", 10000) + "x", "x", true},
        {"inside a skipped destination",
         "{\\rtf1{\\*\\unknown" + Repeated("{", 10000) + Repeated("}", 10000) + "}visible}",
         "visible", false},
        {"unbalanced closing", "{\\rtf1 a}" + Repeated("}", 10000) + "b", "a", false},
    };
    for (const auto& c : cases) {
        const ReadDocument read = Read(c.rtf);
        ASSERT_TRUE(read.result.ok()) << c.name;
        EXPECT_EQ(read.document->toPlainText(), c.text) << c.name;
        EXPECT_EQ(read.result.truncated, c.truncated) << c.name;
    }
}

TEST(RtfHostileInput, EveryTruncationOfTheDocumentsReads) {
    for (const char* file :
         {"headings.rtf", "lists.rtf", "tabs.rtf", "codepages.rtf", "unicode.rtf", "links.rtf",
          "object.rtf", "picture.rtf", "resources/lang/en/kvtcardhelp.rtf"}) {
        const QByteArray whole = Fixture(QLatin1String(file));
        ASSERT_FALSE(whole.isEmpty()) << file;
        // The length up to and including the last closing brace. A cut at or behind it loses only
        // what follows the document, so it must not be reported as truncated.
        const qsizetype complete = whole.lastIndexOf('}') + 1;
        for (qsizetype length = 0; length < whole.size(); length += 5) {
            const ReadDocument read = Read(whole.left(length));
            // The five bytes "{\rtf" are the least that passes as RTF. The lengths tried are 0, 5,
            // 10 and so on, so only the empty input is refused.
            EXPECT_EQ(read.result.ok(), length >= 5) << file << " cut at " << length;
            EXPECT_EQ(read.result.truncated, length >= 5 && length < complete)
                << file << " cut at " << length;
        }
    }
}

TEST(RtfHostileInput, BinaryDataIsSkippedWithinTheInput) {
    // In the first case the four braces after "\bin4 " are data. The "b" still belongs to the
    // picture, and the next brace closes it, which leaves the placeholder (U+FFFC, written here in
    // UTF-8) and " c". The second count runs past the input and ends the reading there. A negative
    // or missing count skips nothing, so the "b" stays text.
    const struct {
        const char* rtf;
        const char* text;
        bool truncated;
    } cases[] = {
        {"{\\rtf1 a{\\pict\\bin4 }}}}b} c}", "a\xEF\xBF\xBC c", false},
        {"{\\rtf1 a\\bin999999999 xyz", "a", true},
        {"{\\rtf1 a\\bin-5 b}", "ab", false},
        {"{\\rtf1 a\\bin b}", "ab", false},
    };
    for (const auto& c : cases) {
        const ReadDocument read = Read(c.rtf);
        ASSERT_TRUE(read.result.ok()) << c.rtf;
        EXPECT_EQ(read.document->toPlainText(), QString::fromUtf8(c.text)) << c.rtf;
        EXPECT_EQ(read.result.truncated, c.truncated) << c.rtf;
    }
}

TEST(RtfHostileInput, NumbersOutOfRangeAreBounded) {
    QByteArray rtf = "{\\rtf1\\fs99999999999999\\li-99999999\\ri99999999\\fi-99999\\sb-5"
                     "{\\uc999999999}\\uc1";
    // Sets 100 tab stops at rising positions, of which the paragraph may keep no more than 32.
    for (int i = 0; i < 100; ++i)
        rtf += "\\tx" + QByteArray::number(100 * (i + 1));
    rtf += " \\u-99999999?x\\u99999999?y\\cf999999 z}";
    const ReadDocument read = Read(rtf);
    ASSERT_TRUE(read.result.ok());
    const QTextBlockFormat block = read.document->begin().blockFormat();
    EXPECT_DOUBLE_EQ(block.leftMargin(), 0.0);
    // The right indent is cut to 31680 twips. At 15 twips to the pixel that is 2112 pixels.
    EXPECT_DOUBLE_EQ(block.rightMargin(), 31680 / 15.0);
    EXPECT_DOUBLE_EQ(block.textIndent(), 0.0);
    EXPECT_DOUBLE_EQ(block.topMargin(), 0.0);
    EXPECT_LE(block.tabPositions().size(), 32);
    const QTextCharFormat format = CharFormatOf(*read.document, "z");
    // \fs counts half points, so the size is held at 3276 of them.
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 1638.0);
    // There is no colour table, so \cf999999 names no colour and the text keeps the automatic one.
    EXPECT_FALSE(format.hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfHostileInput, ReservedCharactersNeverReachTheDocument) {
    // Control characters, Qt's own frame and object marks, paragraph separators and lone
    // surrogate halves from \u are replaced or dropped.
    const ReadDocument read =
        Read("{\\rtf1 a\\u0?\\u7?\\u65532?\\u-560?\\u-10179?\\u8233?\\u-9216?b}");
    ASSERT_TRUE(read.result.ok());
    const QChar replaced(QChar::ReplacementCharacter);
    // The first two codes are dropped. Negative numbers stand for the value plus 65536: -560 is
    // U+FDD0, Qt's mark for the start of a frame, and -10179 is U+D83D, a high surrogate. 65532
    // and these two give the three replacements. 8233, the paragraph separator, becomes a line
    // separator, and since it stands between the halves, the low surrogate -9216 (U+DC00) is left
    // alone and replaced too.
    EXPECT_EQ(read.document->toRawText(), QStringLiteral("a") + replaced + replaced + replaced +
                                              QChar(QChar::LineSeparator) + replaced + "b");
    EXPECT_EQ(read.document->blockCount(), 1);
    EXPECT_EQ(read.result.placeholders, 0);
}

TEST(RtfHostileInput, WhatIsNotRtfLeavesTheDocumentAlone) {
    const struct {
        const char* name;
        QByteArray bytes;
        host::RtfReadStatus status;
    } cases[] = {
        {"plain text", "hello", host::RtfReadStatus::NotRtf},
        {"empty", "", host::RtfReadStatus::NotRtf},
        {"a start only", "{\\rt", host::RtfReadStatus::NotRtf},
        {"byte-order mark", "\xEF\xBB\xBF{\\rtf1 x}", host::RtfReadStatus::NotRtf},
        {"too large", "{\\rtf1 " + QByteArray(host::kMaxRtfBytes, 'x') + "}",
         host::RtfReadStatus::TooLarge},
    };
    for (const auto& c : cases) {
        // The document starts with text so that a reader which cleared it before checking the
        // input would be caught.
        QTextDocument doc;
        doc.setPlainText("kept");
        EXPECT_EQ(host::ReadRtfDocument(c.bytes, doc).status, c.status) << c.name;
        EXPECT_EQ(doc.toPlainText(), "kept") << c.name;
    }
    EXPECT_TRUE(host::LooksLikeRtf(" \r\n{\\rtf1}"));
}

TEST(RtfHostileInput, EmbeddedObjectsInstantiateNothing) {
    for (const bool skipObjects : {false, true}) {
        host::RtfReadOptions options;
        options.skipObjects = skipObjects;
        const ReadDocument read = Read(Fixture("object.rtf"), options);
        ASSERT_TRUE(read.result.ok());
        const QTextDocument& doc = *read.document;
        // Nothing of the object's data or class reached the text.
        for (const char* inside : {"Package", "payload", "Excel", "0105", "7b7d"})
            EXPECT_LT(PositionOf(doc, QLatin1String(inside)), 0) << inside;
        // Only our own inert placeholders, for which no handler exists that could draw or
        // run anything; no images, frames or resources were made.
        int placeholders = 0;
        // Goes through the document fragment by fragment and looks at the formats, because an
        // object shows there by its type, whatever its character is.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const int type = it.fragment().charFormat().objectType();
                if (type == QTextFormat::NoObject)
                    continue;
                EXPECT_EQ(type, host::kRichPlaceholderObjectType);
                ++placeholders;
            }
        // The fixture holds two objects, and each leaves one placeholder unless objects are
        // skipped.
        EXPECT_EQ(placeholders, skipObjects ? 0 : 2);
        EXPECT_EQ(read.result.placeholders, placeholders);
        EXPECT_EQ(doc.documentLayout()->handlerForObject(host::kRichPlaceholderObjectType),
                  nullptr);
        EXPECT_TRUE(doc.rootFrame()->childFrames().isEmpty());
        // Skipping takes out only the object. The spaces on either side of it stay, which gives
        // the two in a row.
        EXPECT_EQ(Paragraphs(doc)[1], skipObjects ? QStringLiteral("Bare  object.")
                                                  : QStringLiteral("Bare \uFFFC object."));
    }
}

} // namespace
