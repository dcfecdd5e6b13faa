/*
 * Converts bytes to lines of hexadecimal digits and back; the reader skips white space even
 * between the two digits of a byte, so it does not depend on the line length of the writer.
 */
#include "core/text/hex_lines.h"

#include "host/hex_digit.h"

namespace XCore {

namespace {

constexpr qsizetype kBytesPerLine = 32;

} // namespace

QByteArray BytesToHexLines(const QByteArray& bytes) {
    QByteArray text;
    text.reserve(bytes.size() * 2 + bytes.size() / kBytesPerLine * 2);
    for (qsizetype at = 0; at < bytes.size(); at += kBytesPerLine) {
        // The break goes before each line but the first, so the text never ends with one.
        if (at > 0)
            text += "\r\n";
        text += bytes.mid(at, kBytesPerLine).toHex().toUpper();
    }
    return text;
}

bool HexLinesToBytes(const QByteArray& text, QByteArray& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 2);
    // The first digit of a byte while it waits for the second, else -1; digit values 4 and 1 give
    // 4 << 4 | 1 = 65.
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int value = host::HexDigitValue(c);
        if (value < 0) {
            bytes.clear();
            return false;
        }
        if (high < 0) {
            high = value;
        } else {
            bytes += char(high << 4 | value);
            high = -1;
        }
    }
    if (high >= 0)
        bytes.clear();
    return high < 0;
}

} // namespace XCore
