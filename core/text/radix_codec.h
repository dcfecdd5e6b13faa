#pragma once
// The system's digit code: numbers and bytes written as digits of a base from 2 to 36 over
// a digit alphabet of the program's own (its first digit, of value 0, is "0", so zero
// padding reads back as zeros). Language texts, server entries and proxy data pass through
// it. Every byte is written as a fixed group of digits, so any byte sequence round-trips.
#include "host/stream.h"

#include <QByteArray>
#include <QString>

namespace XCore {

// The 36 digits in value order.
extern const char kRadixAlphabet[37];

// The digits of Value, most significant first, zero-filled on the left to Width when Width
// is not 0; empty for a base outside 2..36.
QString IntToRadixStr(quint32 value, int base, int width = 0);
QByteArray IntToRadixStrA(quint32 value, int base, int width = 0);
// The value of Text, the last character least significant; a character outside the
// alphabet counts as -1 (not validated). The arithmetic wraps at 32 bits.
quint32 RadixStrToIntA(const QByteArray& text, int base);
// Digits per byte: below base 16, 32 div Base (plus 1 when it leaves a rest); else 2.
// 0 for a base outside 2..36.
int RadixDigitsPerByte(int base);

QByteArray EncodeRadixA(const QByteArray& bytes, int base);
// Every group of RadixDigitsPerByte digits (a shorter last group included) becomes a byte.
QByteArray DecodeRadixA(const QByteArray& text, int base);
QByteArray DecodeOctalA(const QByteArray& text);
// As DecodeRadixA, except that blanks and ASCII punctuation are copied as they are; every
// decoded group is one UTF-16 code unit. The result is UTF-8.
QByteArray DecodeRadixUTF8A(const QByteArray& text, int base);
// As DecodeRadixA, writing each byte to Stream and skipping blanks, tabs and line breaks.
void DecodeRadixToStream(const QByteArray& text, host::Stream* stream, int base);
// Every three decimal digits are the code of one character (a shorter rest is dropped, a
// character that is not a digit counts as 0).
QString DecodeDecimalTriplets(const QString& text);

// First, last, second, second-to-last, ... (the middle one of an odd length last).
QByteArray InterleaveEndsA(const QByteArray& s);
// The inverse: the characters at odd positions in order, then those at even positions in
// reverse order.
QByteArray DeinterleaveEndsA(const QByteArray& s);

} // namespace XCore
