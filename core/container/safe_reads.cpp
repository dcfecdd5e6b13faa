/*
 * Reads bytes from a stream after checking the range. A range that fails the check returns false
 * and leaves the buffer alone, while a read that throws fills it with zeros instead.
 */
#include "core/container/safe_reads.h"

#include "core/errors/thread_errors.h"
#include "host/stream.h"

#include <cstring>

namespace XCore {

namespace {

// Reads Count bytes at the stream's position or zeroes them, as an accepted read does.
bool readOrZero(host::Stream* stream, void* buffer, int64_t count, int64_t position) {
    try {
        // Callers pass -1 to read from where the stream already stands.
        if (position >= 0)
            stream->SetPosition(position);
        stream->ReadBuffer(buffer, count);
    } catch (const std::exception&) {
        if (count > 0)
            std::memset(buffer, 0, size_t(count));
        CheckThreadError();
    }
    return true;
}

} // namespace

// A position equal to the size is refused, since no byte is left there.
bool SafeSeek(host::Stream* stream, int64_t position) {
    if (position < 0 || position >= stream->Size())
        return false;
    try {
        stream->SetPosition(position);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool SafeReadByteAt(host::Stream* stream, uint8_t& value, int64_t position) {
    if (position < 0 || position >= stream->Size())
        return false;
    return readOrZero(stream, &value, 1, position);
}

bool SafeReadAt(host::Stream* stream, void* buffer, int64_t count, int64_t position) {
    // Only the start is checked against the size, so size 10, position 8 and count 4 pass.
    if (position < 0 || position >= stream->Size() || count < 0)
        return false;
    return readOrZero(stream, buffer, count, position);
}

bool SafeReadByte(host::Stream* stream, uint8_t& value) {
    if (stream->Position() >= stream->Size())
        return false;
    return readOrZero(stream, &value, 1, -1);
}

bool SafeRead(host::Stream* stream, void* buffer, int64_t count) {
    // Here the whole span must fit: at position 8 of 10, count 2 passes and 4 fails.
    if (count < 0 || stream->Position() > stream->Size() - count)
        return false;
    return readOrZero(stream, buffer, count, -1);
}

} // namespace XCore
