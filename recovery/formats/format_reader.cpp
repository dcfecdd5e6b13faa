/*
 * Turns offsets within one file into byte reads of the search and assembles numbers from them. The
 * reader keeps no position and no buffer, so calls may come in any order, and the byte order may
 * be switched between them once a header has revealed it.
 */
#include "recovery/formats/format_reader.h"

#include "host/stream.h"
#include "recovery/search/search.h"

namespace XQV {

TXFormatReader::TXFormatReader(TXSearch* search, int64_t start, bool bigEndian)
    : search_(search), start_(start), bigEndian_(bigEndian) {
    search_->RefreshTerminated();
}

// On failure Value holds just the bytes read before the failing one, so the result must be tested
// before Value is used.
bool TXFormatReader::Number(int64_t offset, int width, uint64_t& value) {
    value = 0;
    // A negative offset would reach bytes in front of the file's start.
    if (offset < 0)
        return false;
    for (int i = 0; i < width; ++i) {
        uint8_t b = 0;
        if (!search_->ReadByte(b, start_ + offset + i))
            return false;
        // The bytes 00 00 01 18 give 280 in big-endian order and 0x18010000 in little-endian
        // order.
        const int shift = bigEndian_ ? 8 * (width - 1 - i) : 8 * i;
        value |= uint64_t(b) << shift;
    }
    return true;
}

namespace {

// A number of at most 4 bytes as a 32-bit value.
bool narrow(TXFormatReader& reader, int64_t offset, int width, uint32_t& value) {
    uint64_t v = 0;
    const bool ok = reader.Number(offset, width, v);
    value = uint32_t(v);
    return ok;
}

} // namespace

bool TXFormatReader::U8(int64_t offset, uint32_t& value) {
    return narrow(*this, offset, 1, value);
}

bool TXFormatReader::U16(int64_t offset, uint32_t& value) {
    return narrow(*this, offset, 2, value);
}

bool TXFormatReader::U32(int64_t offset, uint32_t& value) {
    return narrow(*this, offset, 4, value);
}

bool TXFormatReader::U64(int64_t offset, uint64_t& value) {
    return Number(offset, 8, value);
}

bool TXFormatReader::Bytes(int64_t offset, int64_t count, QByteArray& bytes) {
    // The array gets its full length before reading, so after a failure its size does not tell how
    // many bytes arrived.
    bytes.resize(qsizetype(count));
    for (int64_t i = 0; i < count; ++i) {
        uint8_t b = 0;
        if (offset < 0 || !search_->ReadByte(b, start_ + offset + i))
            return false;
        bytes[qsizetype(i)] = char(b);
    }
    return true;
}

bool TXFormatReader::Matches(const QByteArray& pattern, int64_t offset) {
    return offset >= 0 && search_->MatchBytes(pattern, start_ + offset);
}

int64_t TXFormatReader::Available() {
    // Negative when the start lies behind the end of the source.
    return search_->Source()->Size() - start_;
}

int64_t TXFormatReader::Reads() const {
    return search_->Reads();
}

bool SearchTerminated(const TXSearch* search) {
    return search->Terminated();
}

} // namespace XQV
