#pragma once
// CRC-32 (reflected, polynomial 0xEDB88320) of buffers, streams and stream ranges, and the
// checks against an expected value. Each routine records its result in the calling thread's
// error record (40: the CRC could not be computed, 41: it differs); Raise asks for EXError.
#include <cstdint>

namespace host {
class Stream;
}

namespace XCore {

bool CRC32OfBuffer(uint32_t& crc, const void* buffer, uint32_t length, bool raise = false);
// Positions Stream at Start and takes the CRC of Count bytes from there (fewer when the
// stream ends first); the stream is left after the last byte read.
bool CRC32OfStreamRange(uint32_t& crc, host::Stream* stream, int64_t start, int64_t count,
                        bool raise = false);
bool CRC32OfStream(uint32_t& crc, host::Stream* stream, bool raise = false);
bool CheckBufferCRC32(uint32_t expected, const void* buffer, uint32_t length, bool raise = false);
bool CheckStreamCRC32(uint32_t expected, host::Stream* stream, bool raise = false);

// The running form for callers that feed bytes in chunks: start from 0.
uint32_t UpdateCRC32(uint32_t crc, const void* buffer, uint64_t length);

} // namespace XCore
