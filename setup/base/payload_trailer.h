#pragma once
// Where a packaged installer keeps its payload. The file is the installer program, zeros up
// to the payload offset (the program's size rounded up to a 4,096-byte boundary, or a larger
// offset chosen when packaging), the payload container, and a trailer of 24 bytes that
// names the offset: the offset and the payload's size (64-bit little-endian each) and the
// mark "KWPAYLD1". The program's own bytes therefore never lie inside the payload however
// large the program grows, and a file cut short has no trailer.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace XInstall {

constexpr int kPayloadTrailerSize = 24;

// The first 4,096-byte boundary at or after ProgramSize.
int64_t PayloadOffsetAfter(int64_t programSize);

QByteArray PayloadTrailer(int64_t offset, int64_t payloadSize);

// The offset a trailer names when Tail holds the last bytes of a file of FileSize bytes:
// the mark must end Tail, and the offset, the payload and the trailer must fill the file
// from the offset to its end. Nothing for any other bytes.
std::optional<int64_t> ParsePayloadTrailer(QByteArrayView tail, int64_t fileSize);

// The payload offset of the packaged installer File; for a file without a valid trailer its
// size (no payload follows the program), and 0 when it cannot be read.
int64_t PackagedPayloadOffset(const QString& file);

} // namespace XInstall
