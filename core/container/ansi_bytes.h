/*
 * Converts between byte strings and QString as Latin-1, one byte per character.
 */
#pragma once
#include <QByteArray>
#include <QString>

namespace XCore {
inline QString AnsiToString(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}
inline QByteArray StringToAnsi(const QString& text) {
    return text.toLatin1();
}
} // namespace XCore
