#pragma once
// Bit and byte routines of the base types: packed 12-bit entries, bit arrays over byte
// buffers, 32-bit bit sets and byte arrays. Bits are counted from the least significant
// bit of each byte; every index outside the data is ignored.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <initializer_list>

namespace XCore {

using TXByteArrays = QList<QByteArray>;

// The even (B0 + 256 * (B1 & 15)) or odd ((B1 >> 4) + 16 * B2) entry of a packed group of
// three bytes at P.
quint16 ReadUInt12(const void* p, bool odd);
bool GetByteArrayBit(const void* buffer, qint64 len, qint64 n);
void SetByteArrayBit(void* buffer, qint64 len, qint64 n, bool on);
bool GetBytesBit(const QByteArray& bytes, qint64 n);
// The index of the highest set bit; -1 when none (and for arrays of 2^28 bytes or more).
qint64 HighestSetBit(const QByteArray& bytes);
quint32 SetBit32(quint32 value, int n, bool on);
quint32 SetBitList32(quint32 value, std::initializer_list<int> bits, bool on);
bool TestBit32(quint32 value, int n);
QByteArray RawToBytes(const QByteArray& s);
// High + 1 bytes copied from Buffer (High is the index of the last byte).
QByteArray BufferToBytes(const void* buffer, int high);
void AppendByteArray(const void* buffer, int high, TXByteArrays& list);

} // namespace XCore
