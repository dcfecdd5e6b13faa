#pragma once
// Plain-text streams of the rich edit control: the encodings it reads and writes, their
// byte-order marks, and the text of a document range as the control saves it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

class QTextDocument;

namespace host {

// Ansi is Windows-1252.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding that a byte-order mark at the start of Bytes names, with the mark's length.
std::optional<TextEncoding> EncodingOfPreamble(QByteArrayView bytes, int* preambleLength = nullptr);
QByteArray PreambleOf(TextEncoding encoding); // empty for Ansi

// The text of a plain-text stream. Without an encoding the byte-order mark decides, and text
// without one is ANSI. A byte-order mark of the encoding is not part of the text. Every line
// end (CR LF, CR or LF) becomes one '\n'. A last odd byte of UTF-16 becomes U+FFFD.
QString DecodePlainText(QByteArrayView bytes, std::optional<TextEncoding> encoding = std::nullopt);
// Characters that ANSI lacks become "?".
QByteArray EncodePlainText(const QString& text, TextEncoding encoding, bool withPreamble);

// Text that a document may hold as it stands: each '\n' stays a paragraph break, tabs stay,
// other control characters go, and characters with a meaning of their own in a document
// (frame marks, the object replacement character) become U+FFFD.
QString DocumentSafeText(const QString& text);

// The characters from From up to To, each paragraph end and line break written as CR LF;
// placeholders of pictures and objects are left out.
QString PlainTextOf(const QTextDocument& document, int from, int to);

} // namespace host
