/*
 * Turns byte streams into text with '\n' line ends and back into bytes, and reads a range of a
 * QTextDocument as CR LF text. Decoding settles the encoding, cuts a matching byte-order mark and
 * normalises line ends last, so that one loop serves each encoding. Encoding leaves line ends as
 * they are, so the CR LF that PlainTextOf writes goes out unchanged.
 */
#include "host/rtf/plain_text.h"
#include "host/rtf/rtf_parser.h"
#include "host/windows_1252.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace host {

// The length is written on both outcomes, as 0 when there is no mark, so a caller can slice by it
// without testing the result. A null pointer is accepted.
std::optional<TextEncoding> EncodingOfPreamble(QByteArrayView bytes, int* preambleLength) {
    const auto found = [&](TextEncoding encoding, int length) {
        if (preambleLength)
            *preambleLength = length;
        return encoding;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return found(TextEncoding::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return found(TextEncoding::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return found(TextEncoding::Utf16BE, 2);
    if (preambleLength)
        *preambleLength = 0;
    return std::nullopt;
}

QByteArray PreambleOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF");
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE");
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF");
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

QString DecodePlainText(QByteArrayView bytes, std::optional<TextEncoding> encoding) {
    int preamble = 0;
    const std::optional<TextEncoding> marked = EncodingOfPreamble(bytes, &preamble);
    // A given encoding wins over the mark, and the mark is cut only when it names the encoding in
    // use: EF BB BF read as ANSI stays in the text as three characters.
    const TextEncoding used = encoding.value_or(marked.value_or(TextEncoding::Ansi));
    if (marked == used)
        bytes = bytes.sliced(preamble);

    QString text;
    switch (used) {
    case TextEncoding::Ansi:
        text = Windows1252ToText(bytes.toByteArray());
        break;
    case TextEncoding::Utf8:
        text = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)(bytes);
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool little = used == TextEncoding::Utf16LE;
        text.reserve(bytes.size() / 2 + 1);
        // Each pair is one UTF-16 unit, so surrogate pairs pass through as two units: 41 00 in
        // little-endian gives U+0041.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            text += QChar(little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b));
        }
        if (bytes.size() % 2 != 0)
            text += QChar(QChar::ReplacementCharacter);
        break;
    }
    }

    QString normalised;
    normalised.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            normalised += u'\n';
            // Skipping the LF makes CR LF a single line end, while CR CR LF gives two.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            normalised += text[i];
        }
    }
    return normalised;
}

QByteArray EncodePlainText(const QString& text, TextEncoding encoding, bool withPreamble) {
    QByteArray bytes = withPreamble ? PreambleOf(encoding) : QByteArray();
    switch (encoding) {
    case TextEncoding::Ansi:
        bytes += TextToWindows1252(text, '?');
        break;
    case TextEncoding::Utf8:
        bytes += text.toUtf8();
        break;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        bytes.reserve(bytes.size() + text.size() * 2);
        // U+20AC is written as AC 20 in little-endian and as 20 AC in big-endian.
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes += encoding == TextEncoding::Utf16LE ? low : high;
            bytes += encoding == TextEncoding::Utf16LE ? high : low;
        }
        break;
    }
    return bytes;
}

QString DocumentSafeText(const QString& text) {
    // Split first, so that the sanitiser is never given a '\n'. Empty lines are kept, and the join
    // puts back as many breaks as there were.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = rtf_detail::SanitizedText(line);
    return lines.join(QLatin1Char('\n'));
}

QString PlainTextOf(const QTextDocument& document, int from, int to) {
    from = std::max(from, 0);
    // The last character of a document is its final paragraph end, which is never written out.
    to = std::min(to, document.characterCount() - 1);
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = std::max(from, block.position());
        const int end = std::min(to, block.position() + block.length() - 1);
        for (const QChar c : block.text().mid(start - block.position(), end - start)) {
            if (c == QChar::LineSeparator)
                text += QStringLiteral("\r\n");
            else if (c != QChar::ObjectReplacementCharacter)
                text += c;
        }
        // A block's length counts its separator. For "ab" at position 0 the separator is at 2: a
        // range up to 2 gives "ab", one up to 3 adds CR LF.
        if (block.position() + block.length() - 1 < to)
            text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace host
