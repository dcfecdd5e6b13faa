#pragma once
// Our small RTF writer: what the rich edit control saves. It writes paragraphs with their
// alignment, indents, spacing, tab stops and list numbering, and characters with font (name,
// character set, pitch), size, bold, italic, underline, strike-out, super- and subscript,
// protection, text and background colours, and links as hyperlink fields; the reader reads
// all of it back. Placeholders of pictures and objects are left out. The output is 7-bit:
// characters beyond ASCII are written as \'hh in Windows-1252 where the font allows it,
// else as \uN with "?" for readers without Unicode.
#include <QByteArray>

class QTextDocument;

namespace host {

QByteArray WriteRtf(const QTextDocument& document);
// The characters from From up to To (a selection). A paragraph end inside the range is
// written as one; the paragraphs the range touches keep their layout.
QByteArray WriteRtf(const QTextDocument& document, int from, int to);

} // namespace host
