#pragma once
// zlib compression and decompression over a stream (the zlib format: deflate, window bits 15,
// memory level 8, default strategy), reporting their progress to a worker.
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace host {
class Stream;
}

namespace XCore {

class IXWorker;

// Sends a worker the percentage Position of Expected. It never passes 100 and never goes
// back, whatever the counts (a decompressor measured against its compressed size goes
// far beyond it). Exceptions of the progress are swallowed.
class TXPercentReporter {
public:
    void Setup(IXWorker* worker, int64_t expected);
    void Report(int64_t position);

private:
    IXWorker* worker_ = nullptr;
    int64_t expected_ = 0;
    int last_ = -1;
};

// The zlib level of a section level: 0 none, 1 fastest, 2 default, 3 max.
int ZLibLevel(uint8_t level);

class TXZCompressionStream {
public:
    // Raises EStreamError when zlib cannot start.
    TXZCompressionStream(host::Stream* dest, uint8_t level);
    ~TXZCompressionStream();
    TXZCompressionStream(const TXZCompressionStream&) = delete;
    TXZCompressionStream& operator=(const TXZCompressionStream&) = delete;

    // Compresses Count bytes; returns the count accepted.
    int64_t WriteBuffer(const void* buffer, int64_t count, IXWorker* worker);
    // Compresses Count bytes of Source from its position (Count 0: all of Source from its
    // start); returns the bytes read.
    int64_t CopyFrom(host::Stream* source, IXWorker* worker, int64_t count);
    // Ends the zlib stream and writes its last bytes: the compressed data is complete only
    // then. Raises on a failure.
    void Finish();

private:
    void Deflate(const void* buffer, int64_t count, int flush);
    void DoProgress() { progress_.Report(int64_t(z_.total_in)); }

    host::Stream* dest_;
    z_stream z_{};
    std::vector<unsigned char> output_;
    bool finished_ = false;
    TXPercentReporter progress_;
};

class TXZDecompressionStream {
public:
    // Reads compressed bytes from Source's position on; InputLimit >= 0 reads no more than
    // that many. Raises EStreamError when zlib cannot start.
    explicit TXZDecompressionStream(host::Stream* source, int64_t inputLimit = -1);
    ~TXZDecompressionStream();
    TXZDecompressionStream(const TXZDecompressionStream&) = delete;
    TXZDecompressionStream& operator=(const TXZDecompressionStream&) = delete;

    // Produces up to Count plain bytes (fewer when the compressed data ends first); returns
    // the count produced. Corrupt data raises EReadError.
    int64_t ReadBuffer(void* buffer, int64_t count, IXWorker* worker);
    // Writes the plain bytes to Dest in blocks of 65,536 until a read gives 0; returns the
    // total. More than OutputLimit plain bytes (when >= 0) raise EReadError.
    int64_t CopyTo(host::Stream* dest, IXWorker* worker, int64_t expected,
                   int64_t outputLimit = -1);

private:
    int64_t Inflate(void* buffer, int64_t count);
    void DoProgress() { progress_.Report(int64_t(z_.total_out)); }

    host::Stream* source_;
    int64_t inputLeft_;
    z_stream z_{};
    bool ended_ = false;
    std::vector<unsigned char> input_;
    TXPercentReporter progress_;
};

} // namespace XCore
