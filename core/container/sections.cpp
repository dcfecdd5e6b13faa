/*
 * Moves buffers, stream ranges and whole streams into sections of another stream and back. The
 * writers take the offset from the destination's current position and, when compressing, the
 * stored size from how far that position moved. The whole-stream and CRC forms add a size or a
 * checksum and hand over to the basic ones. A std::exception thrown while the bytes move is caught
 * and becomes false plus an entry in the thread's error record. The CRCs cover the plain bytes, so
 * they do not depend on the level.
 */
#include "core/container/sections.h"

#include "core/container/crc32.h"
#include "core/container/zlib_streams.h"
#include "core/errors/thread_errors.h"
#include "core/text/ansi_codec.h"
#include "host/exceptions.h"
#include "host/stream.h"

#include <QByteArray>

namespace XCore {

namespace {

// Records success as well as failure. Call it after the try block or from a handler: with raise
// set it can throw, and a catch of std::exception around it could swallow that.
bool finish(bool ok, int32_t code, bool raise) {
    SetThreadResult(ok, code, 0, QString(), raise);
    return ok;
}

// True when [Offset, Offset + Size) lies inside the stream: checked before anything is
// allocated or read, since sizes come from files.
bool insideStream(host::Stream* stream, int64_t offset, int64_t size) {
    // Subtracting avoids the sum offset + size, which could overflow. In a stream of 100 bytes a
    // size of 30 allows offsets up to 70; a size of 200 gives the bound -100, which no accepted
    // offset meets.
    return offset >= 0 && size >= 0 && offset <= stream->Size() - size;
}

} // namespace

bool WriteSection(host::Stream* dest, int64_t& offset, int64_t& storedSize, const void* buffer,
                  int32_t count, uint8_t level, IXWorker* worker, bool raise) {
    offset = 0;
    storedSize = 0;
    bool ok = false;
    try {
        offset = dest->Position();
        if (level == 0) {
            dest->WriteBuffer(buffer, count);
            storedSize = count;
        } else {
            TXZCompressionStream zip(dest, level);
            zip.WriteBuffer(buffer, count, worker);
            // zlib holds output back until Finish, and the destructor of zip does not flush it.
            // The position is read only afterwards, or the stored size would come out short.
            zip.Finish();
            storedSize = dest->Position() - offset;
        }
        ok = true;
    } catch (const std::exception&) {
    }
    return finish(ok, xecWrite, raise);
}

bool WriteStreamSection(host::Stream* dest, int64_t& offset, int64_t& storedSize,
                        host::Stream* source, int64_t start, int64_t count, uint8_t level,
                        IXWorker* worker, bool raise) {
    offset = 0;
    storedSize = 0;
    bool ok = false;
    try {
        offset = dest->Position();
        // A count of 0 must not reach zip.CopyFrom, which takes it to mean the whole source. Such
        // a section succeeds with a stored size of 0 and writes nothing.
        if (count > 0) {
            source->SetPosition(start);
            if (level == 0) {
                storedSize = dest->CopyFrom(source, count);
            } else {
                TXZCompressionStream zip(dest, level);
                zip.CopyFrom(source, worker, count);
                zip.Finish();
                storedSize = dest->Position() - offset;
            }
        }
        ok = true;
    } catch (const std::exception&) {
    }
    return finish(ok, xecWrite, raise);
}

bool WriteWholeStreamSection(host::Stream* dest, host::Stream* source, uint8_t level,
                             IXWorker* worker, bool raise) {
    int64_t offset = 0;
    int64_t storedSize = 0;
    int64_t size = 0;
    try {
        size = source->Size();
    } catch (const std::exception&) {
        return finish(false, xecWrite, raise);
    }
    return WriteStreamSection(dest, offset, storedSize, source, 0, size, level, worker, raise);
}

bool WriteSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset, int64_t& storedSize,
                     const void* buffer, int32_t count, uint8_t level, IXWorker* worker,
                     bool raise) {
    // The checksum comes first: when it fails, nothing is written and offset and storedSize keep
    // the caller's values. A negative count is summed as 0 bytes, since the cast alone would turn
    // -1 into 4294967295.
    if (!CRC32OfBuffer(crc, buffer, uint32_t(std::max(count, 0)), raise))
        return false;
    return WriteSection(dest, offset, storedSize, buffer, count, level, worker, raise);
}

bool WriteStreamSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset, int64_t& storedSize,
                           host::Stream* source, int64_t start, int64_t count, uint8_t level,
                           IXWorker* worker, bool raise) {
    if (!CRC32OfStreamRange(crc, source, start, count, raise))
        return false;
    return WriteStreamSection(dest, offset, storedSize, source, start, count, level, worker, raise);
}

bool WriteWholeStreamSectionCRC(host::Stream* dest, uint32_t& crc, int64_t& offset,
                                int64_t& storedSize, host::Stream* source, uint8_t level,
                                IXWorker* worker, bool raise) {
    int64_t size = 0;
    try {
        size = source->Size();
    } catch (const std::exception&) {
        return finish(false, xecChecksumUnavailable, raise);
    }
    return WriteStreamSectionCRC(dest, crc, offset, storedSize, source, 0, size, level, worker,
                                 raise);
}

bool ReadSection(host::Stream* source, void* buffer, bool decompress, int64_t offset, int64_t size,
                 IXWorker* worker, bool raise) {
    bool ok = false;
    try {
        if (size == 0) {
            ok = true;
        } else if (decompress) {
            // Here size counts plain bytes, so it cannot be held against the length of the stream;
            // only the signs are tested.
            if (size > 0 && offset >= 0) {
                source->SetPosition(offset);
                TXZDecompressionStream unzip(source);
                unzip.ReadBuffer(buffer, size, worker);
                ok = true;
            }
        } else if (insideStream(source, offset, size)) {
            source->SetPosition(offset);
            source->ReadBuffer(buffer, size);
            ok = true;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    return finish(ok, xecRead, raise);
}

bool ReadStreamSection(host::Stream* source, host::Stream* dest, bool decompress, int64_t offset,
                       int64_t size, IXWorker* worker, bool raise, int64_t inflateLimit) {
    bool ok = false;
    try {
        // A reused destination must not keep a stale tail behind the section.
        dest->SetSize(0);
        dest->SetPosition(0);
        // Tested after dest is emptied, so a size of 0 or less reports success with an empty dest.
        if (size <= 0) {
            ok = true;
        } else if (insideStream(source, offset, size)) {
            source->SetPosition(offset);
            if (decompress) {
                // size bounds the compressed input, which keeps the reader out of whatever follows
                // the section, while inflateLimit bounds the output. Past that limit CopyTo
                // throws, and blocks already written stay in dest although the result is false.
                TXZDecompressionStream unzip(source, size);
                unzip.CopyTo(dest, worker, size, inflateLimit);
            } else {
                dest->CopyFrom(source, size);
            }
            ok = true;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    return finish(ok, xecRead, raise);
}

bool ReadStringSection(host::Stream* source, QString& text, int64_t offset, int64_t size,
                       bool decompress, IXWorker* worker, bool raise) {
    text.clear();
    host::MemoryStream bytes;
    if (!ReadStreamSection(source, &bytes, decompress, offset, size, worker, raise))
        return false;
    text = decompress ? AnsiToText(bytes.Data()) : QString::fromUtf8(bytes.Data());
    return true;
}

bool ReadWholeStringSection(host::Stream* source, QString& text, bool decompress, IXWorker* worker,
                            bool raise) {
    int64_t size = 0;
    try {
        size = source->Size();
    } catch (const std::exception&) {
        text.clear();
        return finish(false, xecRead, raise);
    }
    return ReadStringSection(source, text, 0, size, decompress, worker, raise);
}

bool ReadSectionCheckCRC(host::Stream* source, uint32_t expected, void* buffer, int64_t offset,
                         int64_t size, bool decompress, IXWorker* worker, bool raise) {
    if (!ReadSection(source, buffer, decompress, offset, size, worker, raise))
        return false;
    // The check takes a 32-bit length, and the cast would cut 4294967296 to 0. The buffer has
    // already been filled at this point.
    if (size < 0 || size > int64_t(UINT32_MAX))
        return finish(false, xecRead, raise);
    return CheckBufferCRC32(expected, buffer, uint32_t(size), raise);
}

bool ReadStreamSectionCheckCRC(host::Stream* source, uint32_t expected, host::Stream* dest,
                               int64_t offset, int64_t size, bool decompress, IXWorker* worker,
                               bool raise, int64_t inflateLimit) {
    if (!ReadStreamSection(source, dest, decompress, offset, size, worker, raise, inflateLimit))
        return false;
    // dest holds the plain bytes, so expected is their CRC and not that of the stored bytes.
    // Nothing here empties dest on a mismatch.
    return CheckStreamCRC32(expected, dest, raise);
}

} // namespace XCore
