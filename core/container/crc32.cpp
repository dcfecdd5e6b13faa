/*
 * Computes CRC-32 through zlib for memory and streams and compares it with expected values. The
 * work ends up in UpdateCRC32, which carries the value from block to block. Stream exceptions
 * become a false result and an error code. The checks compare only after a successful computation,
 * so a failure to compute is not reported as a mismatch.
 */
#include "core/container/crc32.h"

#include "core/errors/thread_errors.h"
#include "host/stream.h"

#include <algorithm>
#include <zlib.h>

namespace XCore {

uint32_t UpdateCRC32(uint32_t crc, const void* buffer, uint64_t length) {
    const auto* bytes = static_cast<const Bytef*>(buffer);
    uLong value = crc;
    while (length > 0) {
        // zlib takes a 32-bit length, so large buffers go in pieces of at most 1 GiB; 5 GiB takes
        // five rounds. Length 0 returns crc unchanged.
        const uInt chunk = uInt(std::min<uint64_t>(length, 1u << 30));
        value = crc32(value, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return uint32_t(value);
}

bool CRC32OfBuffer(uint32_t& crc, const void* buffer, uint32_t length, bool raise) {
    crc = 0;
    // An empty buffer may be null and has CRC 0.
    const bool ok = length == 0 || buffer != nullptr;
    if (ok)
        crc = UpdateCRC32(0, buffer, length);
    SetThreadResult(ok, xecChecksumUnavailable, 0, QString(), raise);
    return ok;
}

bool CRC32OfStreamRange(uint32_t& crc, host::Stream* stream, int64_t start, int64_t count,
                        bool raise) {
    crc = 0;
    bool ok = false;
    try {
        if (stream) {
            constexpr int64_t kBlock = 65536;
            char block[kBlock];
            uint32_t value = 0;
            stream->SetPosition(start);
            int64_t left = std::max<int64_t>(count, 0);
            while (left > 0) {
                const int64_t n = stream->Read(block, std::min(left, kBlock));
                if (n < 0)
                    throw host::EReadError(QStringLiteral("Stream read error"));
                // The stream ended early, which still counts as success for the bytes read so far.
                if (n == 0)
                    break;
                value = UpdateCRC32(value, block, uint64_t(n));
                left -= n;
            }
            crc = value;
            ok = true;
        }
    } catch (const std::exception&) {
        crc = 0;
        ok = false;
    }
    // Done outside the try, so an exception asked for by raise reaches the caller.
    SetThreadResult(ok, xecChecksumUnavailable, 0, QString(), raise);
    return ok;
}

bool CRC32OfStream(uint32_t& crc, host::Stream* stream, bool raise) {
    int64_t size = 0;
    try {
        // A null stream gets size 0 here and is refused by CRC32OfStreamRange.
        size = stream ? stream->Size() : 0;
    } catch (const std::exception&) {
        // Without the size there is no checksum: the CRC of nothing is not it.
        crc = 0;
        SetThreadError(xecChecksumUnavailable, 0, QString(), raise);
        return false;
    }
    return CRC32OfStreamRange(crc, stream, 0, size, raise);
}

bool CheckBufferCRC32(uint32_t expected, const void* buffer, uint32_t length, bool raise) {
    uint32_t crc = 0;
    if (!CRC32OfBuffer(crc, buffer, length, raise))
        return false;
    const bool ok = crc == expected;
    if (!ok)
        SetThreadError(xecChecksumMismatch, 0, QString(), raise);
    return ok;
}

bool CheckStreamCRC32(uint32_t expected, host::Stream* stream, bool raise) {
    uint32_t crc = 0;
    if (!CRC32OfStream(crc, stream, raise))
        return false;
    const bool ok = crc == expected;
    if (!ok)
        SetThreadError(xecChecksumMismatch, 0, QString(), raise);
    return ok;
}

} // namespace XCore
