#pragma once
// Windows-1252, the single-byte code page of ANSI text in the program's data and of most
// RTF documents. The five bytes that the code page leaves undefined (81, 8D, 8F, 90, 9D)
// map to the control characters of the same number, so every byte sequence decodes and
// encodes back unchanged.
#include <QByteArray>
#include <QString>

namespace host {

// The character of one byte.
char16_t Windows1252Char(unsigned char byte);
// The byte of one character; False when the code page has no such character.
bool Windows1252Byte(char16_t c, unsigned char& byte);

QString Windows1252ToText(const QByteArray& bytes);
// Characters outside the code page become Replacement.
QByteArray TextToWindows1252(const QString& text, char replacement = '?');

} // namespace host
