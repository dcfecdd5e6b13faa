/*
 * Bounds-checked access to single bits in buffers and 32-bit values, plus unpacking of 12-bit
 * entries and copying of raw bytes.
 */
#include "core/text/bit_bytes.h"

namespace XCore {

// No length is passed, so P needs two readable bytes for an even entry and three for an odd one.
// Bytes 34 12 AB (hex) hold 234 and AB1.
quint16 ReadUInt12(const void* p, bool odd) {
    const auto* b = static_cast<const quint8*>(p);
    return odd ? quint16((b[1] >> 4) + 16 * b[2]) : quint16(b[0] + 256 * (b[1] & 15));
}

bool GetByteArrayBit(const void* buffer, qint64 len, qint64 n) {
    // Negative numbers need their own test: -1 / 8 truncates to 0 and would pass as byte 0.
    if (n < 0 || n / 8 >= len)
        return false;
    return (static_cast<const quint8*>(buffer)[n / 8] >> (n % 8)) & 1;
}

void SetByteArrayBit(void* buffer, qint64 len, qint64 n, bool on) {
    if (n < 0 || n / 8 >= len)
        return;
    quint8& byte = static_cast<quint8*>(buffer)[n / 8];
    const quint8 mask = quint8(1u << (n % 8));
    byte = on ? quint8(byte | mask) : quint8(byte & ~mask);
}

bool GetBytesBit(const QByteArray& bytes, qint64 n) {
    return GetByteArrayBit(bytes.constData(), bytes.size(), n);
}

qint64 HighestSetBit(const QByteArray& bytes) {
    if (bytes.size() >= (qint64(1) << 28))
        return -1;
    for (qint64 i = bytes.size() - 1; i >= 0; --i) {
        const quint8 b = quint8(bytes[i]);
        if (b == 0)
            continue;
        int bit = 7;
        while (!((b >> bit) & 1))
            --bit;
        // For bytes 00 05 00 the scan stops at byte 1, bit 2, and gives 10.
        return i * 8 + bit;
    }
    return -1;
}

quint32 SetBit32(quint32 value, int n, bool on) {
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
    if (n < 0 || n >= 32)
        return value;
    return on ? value | (1u << n) : value & ~(1u << n);
}

quint32 SetBitList32(quint32 value, std::initializer_list<int> bits, bool on) {
    for (int n : bits)
        value = SetBit32(value, n, on);
    return value;
}

bool TestBit32(quint32 value, int n) {
    return n >= 0 && n < 32 && ((value >> n) & 1);
}

QByteArray RawToBytes(const QByteArray& s) {
    return s;
}

QByteArray BufferToBytes(const void* buffer, int high) {
    if (high < 0)
        return QByteArray();
    // High is widened before 1 is added, so the largest int does not overflow.
    return QByteArray(static_cast<const char*>(buffer), qsizetype(high) + 1);
}

void AppendByteArray(const void* buffer, int high, TXByteArrays& list) {
    list.append(BufferToBytes(buffer, high));
}

} // namespace XCore
