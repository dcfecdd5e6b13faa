/*
 * Thin wrappers that pass ANSI conversion to the host's shared Windows-1252 table, in both
 * directions.
 */
#include "core/text/ansi_codec.h"
#include "host/windows_1252.h"

namespace XCore {

QString AnsiToText(const QByteArray& ansi) {
    return host::Windows1252ToText(ansi);
}

QByteArray TextToAnsi(const QString& text) {
    return host::TextToWindows1252(text, '?');
}

} // namespace XCore
