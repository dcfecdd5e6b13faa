#pragma once
// Reads that never start past the end of a stream, for the parsers of outside data. A read
// that is accepted but fails (the seek or read raises, or the stream ends within Count)
// leaves zeros in its target, applies the thread's raise policy to the code already
// recorded, and still returns True; the refused ones read nothing and return False. They
// record no code of their own.
#include <cstdint>

namespace host {
class Stream;
}

namespace XCore {

// Refused when Position is not below the stream's size.
bool SafeSeek(host::Stream* stream, int64_t position);
bool SafeReadByteAt(host::Stream* stream, uint8_t& value, int64_t position);
bool SafeReadAt(host::Stream* stream, void* buffer, int64_t count, int64_t position);
// Refused when the current position is not below the size.
bool SafeReadByte(host::Stream* stream, uint8_t& value);
// Refused when the current position + Count is above the size.
bool SafeRead(host::Stream* stream, void* buffer, int64_t count);

} // namespace XCore
