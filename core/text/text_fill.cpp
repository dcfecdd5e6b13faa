/*
 * Changes case, trims, pads and groups texts and writes bytes as hexadecimal digits. The padding
 * functions build on the two StringOfChar functions, and the name and group functions start from
 * TrimText. Case changes go through the host's ASCII helpers one UTF-16 unit at a time, so they do
 * not depend on the locale and keep the length of the text.
 */
#include "core/text/text_fill.h"

#include "host/ascii_case.h"

namespace XCore {

QString UpperCaseAscii(const QString& s) {
    QString result = s;
    for (QChar& c : result)
        c = QChar(host::UpperAscii(c.unicode()));
    return result;
}

QString LowerCaseAscii(const QString& s) {
    QString result = s;
    for (QChar& c : result)
        c = QChar(host::LowerAscii(c.unicode()));
    return result;
}

QString TrimText(const QString& s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= 32)
        ++from;
    // The test against from stops the scan on a text of blanks only, which then gives an empty
    // result.
    while (to > from && s[to - 1].unicode() <= 32)
        --to;
    return s.mid(from, to - from);
}

// The padding functions rely on a negative count giving an empty text: they pass width minus
// length, which is below 0 when the text is already longer.
QString StringOfCharW(QChar c, int count) {
    return count > 0 ? QString(count, c) : QString();
}

QByteArray StringOfCharA(char c, int count) {
    return count > 0 ? QByteArray(count, c) : QByteArray();
}

QString PadLeft(const QString& s, QChar c, int width) {
    return StringOfCharW(c, width - int(s.size())) + s;
}

// Width counts bytes here, so a character that UTF-8 writes as several bytes takes up several
// places.
QByteArray PadLeftA(const QByteArray& s, char c, int width) {
    return StringOfCharA(c, width - int(s.size())) + s;
}

QString IntToStrPadded(qint64 value, QChar c, int width) {
    return PadLeft(QString::number(value), c, width);
}

QString IntToStrZero(qint64 value, int width) {
    return IntToStrPadded(value, u'0', width);
}

QString SanitizeName(const QString& s) {
    static const QString allowed = QStringLiteral(" !#*-.:_");
    // Trimming comes first, so control characters at the ends disappear instead of turning into
    // "_": " a/b" with a line break after it gives "a_b".
    QString result = TrimText(s);
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!alnum && !allowed.contains(c))
            c = u'_';
    }
    return result;
}

QString GroupText(const QString& s, const QString& separator, int groupSize) {
    QString plain = TrimText(UpperCaseAscii(s));
    if (!separator.isEmpty())
        plain.remove(separator, Qt::CaseSensitive);
    if (groupSize <= 0 || separator.isEmpty())
        return plain;
    QString result;
    for (qsizetype i = 0; i < plain.size(); i += groupSize) {
        if (i > 0)
            result += separator;
        result += plain.mid(i, groupSize);
    }
    return result;
}

QString BytesToHexStr(const void* buffer, int count, const QString& separator) {
    static const char digits[] = "0123456789ABCDEF";
    // Unsigned bytes keep the shift below from giving a negative index for values of 0x80 and
    // above; 0xAF gives indexes 10 and 15.
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    QString result;
    for (int i = 0; i < count; ++i) {
        result += QLatin1Char(digits[bytes[i] >> 4]);
        result += QLatin1Char(digits[bytes[i] & 15]);
        result += separator;
    }
    return result;
}

} // namespace XCore
