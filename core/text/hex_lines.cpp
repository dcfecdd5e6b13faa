#include "core/text/hex_lines.h"

namespace XCore {

namespace {

constexpr qsizetype kBytesPerLine = 32;

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray BytesToHexLines(const QByteArray& bytes) {
    QByteArray text;
    text.reserve(bytes.size() * 2 + bytes.size() / kBytesPerLine * 2);
    for (qsizetype at = 0; at < bytes.size(); at += kBytesPerLine) {
        if (at > 0)
            text += "\r\n";
        text += bytes.mid(at, kBytesPerLine).toHex().toUpper();
    }
    return text;
}

bool HexLinesToBytes(const QByteArray& text, QByteArray& bytes) {
    bytes.clear();
    bytes.reserve(text.size() / 2);
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const int value = digitValue(c);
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
