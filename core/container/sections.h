#pragma once
// Sections: a buffer, a stream range or a text put into another stream raw (level 0) or
// zlib-compressed (levels 1, 2, 3 = zlib 1, default, 9), with the offset and stored size of
// where it went, and the readers that take them back. Whether a section is compressed is
// not stored in it: the caller passes it to the reader.
//
// Every routine records its result in the calling thread's error record (45: a section
// could not be written, 44: read or decompressed, 40/41: the CRC could not be computed or
// differs); the last parameter asks for EXError.
#include <QString>
#include <cstdint>

namespace host {
class Stream;
}

namespace XCore {

class IXWorker;

// The most plain bytes a reader decompresses from one section unless told otherwise: a
// small corrupt or hostile section cannot exhaust memory.
inline constexpr int64_t kDefaultInflateLimit = int64_t(1) << 30;

bool WriteSection(host::Stream* dest, int64_t& offset, int64_t& storedSize, const void* buffer,
                  int32_t count, uint8_t level, IXWorker* worker, bool raise);
bool WriteStreamSection(host::Stream* dest, int64_t& offset, int64_t& storedSize,
                        host::Stream* source, int64_t start, int64_t count, uint8_t level,
                        IXWorker* worker, bool raise);
bool WriteWholeStreamSection(host::Stream* dest, host::Stream* source, uint8_t level,
                             IXWorker* worker, bool raise);
bool WriteSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset, int64_t& storedSize,
                     const void* buffer, int32_t count, uint8_t level, IXWorker* worker,
                     bool raise);
bool WriteStreamSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset, int64_t& storedSize,
                           host::Stream* source, int64_t start, int64_t count, uint8_t level,
                           IXWorker* worker, bool raise);
bool WriteWholeStreamSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset,
                                int64_t& storedSize, host::Stream* source, uint8_t level,
                                IXWorker* worker, bool raise);

// Decompress: up to Size plain bytes into Buffer (fewer when the data ends first, the rest
// of the buffer left as it was); else exactly Size bytes.
bool ReadSection(host::Stream* source, void* buffer, bool decompress, int64_t offset, int64_t size,
                 IXWorker* worker, bool raise);
// Dest is emptied, then receives the section: Size stored bytes at Offset, copied or
// decompressed (at most InflateLimit plain bytes).
bool ReadStreamSection(host::Stream* source, host::Stream* dest, bool decompress, int64_t offset,
                       int64_t size, IXWorker* worker, bool raise,
                       int64_t inflateLimit = kDefaultInflateLimit);
// Raw bytes are UTF-8; decompressed bytes are single-byte ANSI text.
bool ReadStringSection(host::Stream* source, QString& text, int64_t offset, int64_t size,
                       bool decompress, IXWorker* worker, bool raise);
bool ReadWholeStringSection(host::Stream* source, QString& text, bool decompress, IXWorker* worker,
                            bool raise);
bool ReadSectionCheckCRC(host::Stream* source, uint32_t expected, void* buffer, int64_t offset,
                         int64_t size, bool decompress, IXWorker* worker, bool raise);
bool ReadStreamSectionCheckCRC(host::Stream* source, uint32_t expected, host::Stream* dest,
                               int64_t offset, int64_t size, bool decompress, IXWorker* worker,
                               bool raise, int64_t inflateLimit = kDefaultInflateLimit);

} // namespace XCore
