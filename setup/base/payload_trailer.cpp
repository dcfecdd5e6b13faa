/*
 * Finds where a payload appended to a program file begins, by means of a fixed-size trailer at the
 * file's very end. The writing side rounds the program's size up for the payload's start and
 * builds the trailer; the reading side accepts one only if its numbers account for the whole file.
 */
#include "setup/base/payload_trailer.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace XInstall {

namespace {

constexpr char kMark[] = "KWPAYLD1";
// Leaves out the literal's closing NUL.
constexpr int kMarkSize = 8;
constexpr int64_t kAlignment = 4096;

} // namespace

int64_t PayloadOffsetAfter(int64_t programSize) {
    if (programSize <= 0)
        return 0;
    // Rounds up to a multiple of 4096: 5000 gives 8192, while 4096 stays as it is.
    return (programSize + kAlignment - 1) / kAlignment * kAlignment;
}

QByteArray PayloadTrailer(int64_t offset, int64_t payloadSize) {
    QByteArray trailer(kPayloadTrailerSize, '\0');
    // Offset at byte 0, payload size at 8, mark at 16; the fixed byte order makes the trailer read
    // alike on every machine.
    qToLittleEndian<qint64>(offset, trailer.data());
    qToLittleEndian<qint64>(payloadSize, trailer.data() + 8);
    memcpy(trailer.data() + 16, kMark, kMarkSize);
    return trailer;
}

std::optional<int64_t> ParsePayloadTrailer(QByteArrayView tail, int64_t fileSize) {
    if (tail.size() < kPayloadTrailerSize || fileSize < kPayloadTrailerSize)
        return std::nullopt;
    const char* trailer = tail.data() + tail.size() - kPayloadTrailerSize;
    if (memcmp(trailer + 16, kMark, kMarkSize) != 0)
        return std::nullopt;
    const int64_t offset = qFromLittleEndian<qint64>(trailer);
    const int64_t size = qFromLittleEndian<qint64>(trailer + 8);
    // Both are at most the file's size, so the sum below cannot overflow.
    const int64_t room = fileSize - kPayloadTrailerSize;
    // Payload and trailer must fill the file exactly: with a room of 10000, offset 8192 fits only
    // size 1808.
    if (offset < 0 || size < 0 || offset > room || size > room || offset + size != room)
        return std::nullopt;
    return offset;
}

int64_t PackagedPayloadOffset(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const int64_t size = f.size();
    // Without a valid trailer the file's size is returned, meaning nothing follows the program; 0
    // is kept for a file that cannot be opened.
    if (size < kPayloadTrailerSize || !f.seek(size - kPayloadTrailerSize))
        return size;
    return ParsePayloadTrailer(f.read(kPayloadTrailerSize), size).value_or(size);
}

} // namespace XInstall
