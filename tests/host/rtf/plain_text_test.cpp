// Plain-text streams of the rich edit control: encodings, byte-order marks and line ends.
#include "host/rtf/plain_text.h"
#include "host/rtf/rtf_reader.h"
#include "tests/support/qt_printers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <optional>

namespace {

using host::TextEncoding;

// One input with the text it must give. Without an encoding the decoder has to go by the
// byte-order mark, and takes the bytes as ANSI when there is none.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    std::optional<TextEncoding> encoding;
    QString text;
};

// GoogleTest finds this function by its argument type and names a failing case with it, instead of
// dumping the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainTextDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PlainTextDecoding, GivesTheText) {
    EXPECT_EQ(host::DecodePlainText(GetParam().bytes, GetParam().encoding), GetParam().text);
}

// Stands in the expected text wherever bytes end in the middle of a character: half a UTF-16 unit,
// or a UTF-8 lead byte with nothing after it.
const QChar kReplacement(QChar::ReplacementCharacter);

// The UTF-16 arrays give their length because they hold zero bytes. Their mark is a literal of its
// own, since a hex escape takes every hex digit that follows and "\xFEa" would be read as one
// number. In "mixed", "\r\n" is one line end but "\n\r" is two, hence the empty line before "e".
INSTANTIATE_TEST_SUITE_P(
    Rtf, PlainTextDecoding,
    ::testing::Values(
        DecodeCase{"utf8 mark", "\xEF\xBB\xBF\xC3\xA9", std::nullopt, QStringLiteral("\u00e9")},
        DecodeCase{"utf16le mark",
                   QByteArray("\xFF\xFE"
                              "a\0b\0",
                              6),
                   std::nullopt, "ab"},
        DecodeCase{"utf16be mark", QByteArray("\xFE\xFF\0a\0b", 6), std::nullopt, "ab"},
        DecodeCase{"no mark is ansi", "\x80\xE9", std::nullopt, QStringLiteral("\u20ac\u00e9")},
        DecodeCase{"odd utf16",
                   QByteArray("\xFF\xFE"
                              "a\0b",
                              5),
                   std::nullopt, QStringLiteral("a") + kReplacement},
        DecodeCase{"given encoding skips its own mark", "\xEF\xBB\xBFx", TextEncoding::Utf8, "x"},
        DecodeCase{"given ansi keeps another's mark", "\xEF\xBB\xBFx", TextEncoding::Ansi,
                   QStringLiteral("\u00ef\u00bb\u00bfx")},
        DecodeCase{"invalid utf8", "a\xC3", TextEncoding::Utf8, QStringLiteral("a") + kReplacement},
        DecodeCase{"lf", "a\nb", std::nullopt, "a\nb"},
        DecodeCase{"cr", "a\rb", std::nullopt, "a\nb"},
        DecodeCase{"crlf", "a\r\nb", std::nullopt, "a\nb"},
        DecodeCase{"mixed", "a\r\nb\rc\nd\n\re", std::nullopt, "a\nb\nc\nd\n\ne"},
        DecodeCase{"crlf in utf16",
                   QByteArray("\xFF\xFE"
                              "a\0\r\0\n\0b\0",
                              10),
                   std::nullopt, "a\nb"}));

TEST(PlainText, EncodesWithOrWithoutTheMark) {
    // The emoji takes two UTF-16 units. Together with the Cyrillic letter that makes the three
    // question marks of the ANSI result at the end.
    const QString text = QStringLiteral("caf\u00e9 \u20ac\r\n\u041c\U0001F600");
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const QByteArray marked = host::EncodePlainText(text, encoding, true);
        EXPECT_TRUE(marked.startsWith(host::PreambleOf(encoding)));
        // No encoding is passed, so the mark alone must lead back to the text. Encoding keeps the
        // CR LF as it is; it is decoding that turns it into a single LF.
        EXPECT_EQ(host::DecodePlainText(marked),
                  QStringLiteral("caf\u00e9 \u20ac\n\u041c\U0001F600"));
        EXPECT_EQ(host::EncodePlainText(text, encoding, false),
                  marked.mid(host::PreambleOf(encoding).size()));
    }
    // ANSI has no mark and no Cyrillic or emoji.
    EXPECT_EQ(host::EncodePlainText(text, TextEncoding::Ansi, true), "caf\xE9 \x80\r\n???");
}

TEST(PlainText, DocumentRangesEndEachLineWithCrLf) {
    QTextDocument doc;
    ASSERT_TRUE(
        host::ReadRtfDocument("{\\rtf1 one\\line two\\par {\\pict\\bin2 xy}three\\par }", doc)
            .ok());
    // characterCount() includes the document's closing paragraph separator, so one is taken off.
    // The picture's placeholder before "three" must not appear in the text.
    EXPECT_EQ(host::PlainTextOf(doc, 0, doc.characterCount() - 1), "one\r\ntwo\r\nthree\r\n");
    // Positions 4 to 6 are "two", 7 is the paragraph's end and 8 the placeholder, which adds
    // nothing. The end, 9, is not included, so "three" stays out.
    EXPECT_EQ(host::PlainTextOf(doc, 4, 9), "two\r\n");
    EXPECT_EQ(host::PlainTextOf(doc, 1, 1), "");
}

} // namespace
