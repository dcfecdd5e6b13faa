#pragma once
// Reads the numbers and texts of one file through a search, at offsets from the file's
// start and in the file's byte order. Every byte goes through the search's cancellable
// byte read, so a cancelled scan makes the next read fail.
#include <QByteArray>
#include <cstdint>

namespace XQV {

class TXSearch;

// True when the application or the worker of Search asks to stop.
bool SearchTerminated(const TXSearch* search);

class TXFormatReader {
public:
    // A walk starts: a search whose worker was terminated reads nothing more.
    TXFormatReader(TXSearch* search, int64_t start, bool bigEndian = true);

    int64_t Start() const { return start_; }
    bool BigEndian() const { return bigEndian_; }
    void SetBigEndian(bool value) { bigEndian_ = value; }

    // An unsigned number of Width bytes (1-8) at Offset; False when a byte cannot be read.
    bool Number(int64_t offset, int width, uint64_t& value);
    bool U8(int64_t offset, uint32_t& value);
    bool U16(int64_t offset, uint32_t& value);
    bool U32(int64_t offset, uint32_t& value);
    bool U64(int64_t offset, uint64_t& value);
    // Count bytes at Offset (the caller bounds Count).
    bool Bytes(int64_t offset, int64_t count, QByteArray& bytes);
    // Whether the Count bytes at Offset equal Pattern, without cancellation.
    bool Matches(const QByteArray& pattern, int64_t offset);
    // The number of bytes of the source from the file's start to the source's end.
    int64_t Available();
    // True when the application or the search's worker asks to stop.
    bool Terminated() const { return SearchTerminated(search_); }
    // The bytes the search has read so far (walks measure their budget by it).
    int64_t Reads() const;

private:
    TXSearch* search_;
    int64_t start_;
    bool bigEndian_;
};

} // namespace XQV
