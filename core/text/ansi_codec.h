#pragma once
// The one codec of ANSI text inside containers: Windows-1252. The five bytes that code page
// leaves undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same number,
// so every byte sequence decodes and encodes back unchanged.
#include <QByteArray>
#include <QString>

namespace XCore {

QString AnsiToText(const QByteArray& ansi);
// Characters outside the code page become "?".
QByteArray TextToAnsi(const QString& text);

} // namespace XCore
