/*
 * Writes numbers and bytes as digits of a chosen base and reads them back. Encoding and decoding
 * share no length marks: both take the group size from RadixDigitsPerByte, so the two sides must
 * use the same base. The decoders run through ForEachGroup and differ in which characters they let
 * stand between groups and in where the decoded values go. A base outside the valid range gives an
 * empty result or writes nothing.
 */
#include "core/text/radix_codec.h"

#include "core/text/end_interleave.h"

namespace XCore {

// A digit's value is its position here, so any change of order makes text encoded earlier decode
// to other values. The array has one more element for the terminating zero.
const char kRadixAlphabet[37] = "0HD5YOJE67VRTIGX2Z9L4MAFWPSKB8C31QUN";

namespace {

bool ValidBase(int base) {
    return base >= 2 && base <= 36;
}

// The search is case-sensitive, so a lower-case letter is not a digit.
int DigitValue(char c) {
    for (int i = 0; i < 36; ++i)
        if (kRadixAlphabet[i] == c)
            return i;
    return -1;
}

bool IsPassThrough(char c) {
    const auto u = static_cast<unsigned char>(c);
    const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return u >= 0x20 && u < 0x7F && !alnum;
}

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls OnGroup with the value of every group of digits, and OnOther with every character that
// Keep selects instead of starting a group.
template <typename Keep, typename OnGroup, typename OnOther>
void ForEachGroup(const QByteArray& text, int base, Keep keep, OnGroup onGroup, OnOther onOther) {
    const int group = RadixDigitsPerByte(base);
    if (group == 0)
        return;
    qsizetype i = 0;
    while (i < text.size()) {
        if (keep(text[i])) {
            onOther(text[i]);
            ++i;
            continue;
        }
        onGroup(RadixStrToIntA(text.mid(i, group), base));
        i += group;
    }
}

} // namespace

QByteArray IntToRadixStrA(quint32 value, int base, int width) {
    if (!ValidBase(base))
        return QByteArray();
    QByteArray digits;
    // The loop runs at least once, so 0 still gives one digit.
    do {
        digits.prepend(kRadixAlphabet[value % quint32(base)]);
        value /= quint32(base);
    } while (value != 0);
    // Width is a minimum: a number with more digits is not cut.
    if (width > digits.size())
        digits.prepend(QByteArray(width - digits.size(), '0'));
    return digits;
}

QString IntToRadixStr(quint32 value, int base, int width) {
    return QString::fromLatin1(IntToRadixStrA(value, base, width));
}

quint32 RadixStrToIntA(const QByteArray& text, int base) {
    quint32 value = 0;
    for (char c : text)
        value = value * quint32(base) + quint32(DigitValue(c));
    return value;
}

int RadixDigitsPerByte(int base) {
    if (!ValidBase(base))
        return 0;
    if (base >= 16)
        return 2;
    // Encoder and decoder both depend on this count, which can be more than a byte needs: base 8
    // gives 32 / 8 = 4 digits although 3 would do, base 10 gives 3 + 1 = 4, and base 2 gives 16.
    return 32 / base + (32 % base != 0 ? 1 : 0);
}

QByteArray EncodeRadixA(const QByteArray& bytes, int base) {
    const int group = RadixDigitsPerByte(base);
    QByteArray text;
    if (group == 0)
        return text;
    text.reserve(bytes.size() * group);
    for (char b : bytes)
        text += IntToRadixStrA(static_cast<unsigned char>(b), base, group);
    return text;
}

QByteArray DecodeRadixA(const QByteArray& text, int base) {
    QByteArray bytes;
    ForEachGroup(
        text, base, [](char) { return false; }, [&](quint32 v) { bytes += char(v); }, [](char) {});
    return bytes;
}

QByteArray DecodeOctalA(const QByteArray& text) {
    return DecodeRadixA(text, 8);
}

// Code units are collected as UTF-16 and converted at the end, so a surrogate pair written as two
// groups becomes one character. Converting group by group would break it.
QByteArray DecodeRadixUTF8A(const QByteArray& text, int base) {
    QString units;
    ForEachGroup(
        text, base, IsPassThrough, [&](quint32 v) { units += QChar(char16_t(v)); },
        [&](char c) { units += QLatin1Char(c); });
    return units.toUtf8();
}

void DecodeRadixToStream(const QByteArray& text, host::Stream* stream, int base) {
    ForEachGroup(
        text, base, IsSkipped,
        [&](quint32 v) {
            const char b = char(v);
            stream->WriteBuffer(&b, 1);
        },
        [](char) {});
}

QString DecodeDecimalTriplets(const QString& text) {
    QString result;
    // The condition i + 3 <= size drops an incomplete last triplet; "06506" gives just "A", from
    // 065.
    for (qsizetype i = 0; i + 3 <= text.size(); i += 3) {
        int code = 0;
        for (qsizetype k = i; k < i + 3; ++k) {
            const char16_t c = text[k].unicode();
            code = code * 10 + ((c >= '0' && c <= '9') ? c - '0' : 0);
        }
        result += QChar(char16_t(code));
    }
    return result;
}

QByteArray InterleaveEndsA(const QByteArray& s) {
    QByteArray result;
    AppendInterleavedEnds(s, result);
    return result;
}

QByteArray DeinterleaveEndsA(const QByteArray& s) {
    QByteArray result;
    AppendUninterleavedEnds(s, result);
    return result;
}

} // namespace XCore
