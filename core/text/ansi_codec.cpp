#include "core/text/ansi_codec.h"

namespace XCore {

namespace {

// The characters of the bytes 80 to 9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString AnsiToText(const QByteArray& ansi) {
    QString text(ansi.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < ansi.size(); ++i) {
        const auto b = static_cast<unsigned char>(ansi[i]);
        text[i] = QChar((b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray TextToAnsi(const QString& text) {
    QByteArray ansi(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        ansi[i] = ToAnsi(text[i].unicode());
    return ansi;
}

} // namespace XCore
