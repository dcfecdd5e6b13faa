#pragma once
// The one codec of ANSI text inside containers: Windows-1252 (the table lives in host/, which
// the RTF reader shares). Every byte sequence decodes and encodes back unchanged.
#include <QByteArray>
#include <QString>

namespace XCore {

QString AnsiToText(const QByteArray& ansi);
// Characters outside the code page become "?".
QByteArray TextToAnsi(const QString& text);

} // namespace XCore
