/*
 * Wraps zlib as a compressor that writes to a stream and a decompressor that reads from one. Both
 * work through a buffer of kBlock bytes and carry the zlib state across calls, so several writes
 * form one compressed stream, which Finish has to close. Failures of zlib are thrown as host
 * exceptions, and progress goes to the worker through TXPercentReporter.
 */
#include "core/container/zlib_streams.h"

#include "core/container/worker_progress.h"
#include "host/exceptions.h"
#include "host/stream.h"

#include <algorithm>
#include <cmath>

namespace XCore {

namespace {

constexpr int64_t kBlock = 65536;

[[noreturn]] void zlibFailed(const char* what) {
    throw host::EStreamError(QStringLiteral("zlib: %1").arg(QLatin1String(what)));
}

} // namespace

void TXPercentReporter::Setup(IXWorker* worker, int64_t expected) {
    worker_ = worker;
    expected_ = expected;
}

void TXPercentReporter::Report(int64_t position) {
    if (!worker_ || expected_ <= 0)
        return;
    // Rounded to the nearest integer, ties to even.
    const double exact = double(std::max<int64_t>(position, 0)) * 100.0 / double(expected_);
    // The cap is applied before the cast, so a position far beyond expected_ cannot overflow int.
    // 3 of 200 is 1.5 and gives 2; 250 of 200 gives 100.
    const int percent = int(std::min(std::nearbyint(exact), 100.0));
    // Reports only rise. Setup does not reset last_, so a later call on the same stream reports
    // nothing until it passes the highest percentage so far.
    if (percent <= last_)
        return;
    last_ = percent;
    // An exception from the progress call is dropped, so it cannot break off the stream halfway.
    try {
        SetWorkerPercent(worker_, percent);
    } catch (...) {
    }
}

int ZLibLevel(uint8_t level) {
    switch (level) {
    case 0:
        return Z_NO_COMPRESSION;
    case 1:
        return Z_BEST_SPEED;
    case 3:
        return Z_BEST_COMPRESSION;
    // Level 2 and the values above 3 end up here.
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

TXZCompressionStream::TXZCompressionStream(host::Stream* dest, uint8_t level)
    : dest_(dest), output_(size_t(kBlock)) {
    if (deflateInit2(&z_, ZLibLevel(level), Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        zlibFailed("cannot start compression");
}

TXZCompressionStream::~TXZCompressionStream() {
    // Only releases the zlib state; output still pending without a Finish is lost.
    deflateEnd(&z_);
}

void TXZCompressionStream::Deflate(const void* buffer, int64_t count, int flush) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // Runs once even for a count of 0, which Finish relies on. zlib counts input in 32 bits, hence
    // the chunks: 2.5 GiB goes in as 1, 1 and 0.5 GiB, and only the last chunk carries the
    // caller's flush.
    do {
        const uInt chunk = uInt(std::min<int64_t>(count, 1 << 30));
        z_.next_in = const_cast<Bytef*>(bytes);
        z_.avail_in = chunk;
        bytes += chunk;
        count -= chunk;
        const int chunkFlush = count > 0 ? Z_NO_FLUSH : flush;
        int rc;
        do {
            z_.next_out = output_.data();
            z_.avail_out = uInt(output_.size());
            rc = deflate(&z_, chunkFlush);
            if (rc == Z_STREAM_ERROR)
                zlibFailed("compression failed");
            dest_->WriteBuffer(output_.data(), int64_t(output_.size() - z_.avail_out));
            // A full output buffer means more may be waiting, so deflate is called again. When
            // finishing, the loop runs until zlib reports the end of the stream.
            DoProgress();
        } while (z_.avail_out == 0 || (chunkFlush == Z_FINISH && rc != Z_STREAM_END));
    } while (count > 0);
}

int64_t TXZCompressionStream::WriteBuffer(const void* buffer, int64_t count, IXWorker* worker) {
    progress_.Setup(worker, count);
    if (count > 0)
        Deflate(buffer, count, Z_NO_FLUSH);
    return std::max<int64_t>(count, 0);
}

int64_t TXZCompressionStream::CopyFrom(host::Stream* source, IXWorker* worker, int64_t count) {
    // 0 stands for the whole source from its start; a positive count is read from the current
    // position.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    progress_.Setup(worker, count);
    std::vector<unsigned char> block(size_t(std::min(count, kBlock)));
    int64_t done = 0;
    while (done < count) {
        const int64_t n = std::min(count - done, kBlock);
        source->ReadBuffer(block.data(), n);
        Deflate(block.data(), n, Z_NO_FLUSH);
        done += n;
    }
    return done;
}

void TXZCompressionStream::Finish() {
    if (finished_)
        return;
    // Set before the work, so a second call does nothing even when this one throws.
    finished_ = true;
    Deflate(nullptr, 0, Z_FINISH);
}

TXZDecompressionStream::TXZDecompressionStream(host::Stream* source, int64_t inputLimit)
    : source_(source), inputLeft_(inputLimit), input_(size_t(kBlock)) {
    if (inflateInit2(&z_, 15) != Z_OK)
        zlibFailed("cannot start decompression");
}

TXZDecompressionStream::~TXZDecompressionStream() {
    inflateEnd(&z_);
}

int64_t TXZDecompressionStream::Inflate(void* buffer, int64_t count) {
    z_.next_out = static_cast<Bytef*>(buffer);
    z_.avail_out = uInt(std::min<int64_t>(count, 1 << 30));
    const uInt asked = z_.avail_out;
    while (z_.avail_out > 0 && !ended_) {
        if (z_.avail_in == 0) {
            int64_t want = kBlock;
            // A negative inputLeft_ means no limit. With a limit of 70000 the reads ask for 65536
            // bytes and, if those arrive in full, then for 4464, never touching what follows.
            // Without one the source may end up positioned past the compressed data.
            if (inputLeft_ >= 0)
                want = std::min(want, inputLeft_);
            const int64_t got = want > 0 ? source_->Read(input_.data(), want) : 0;
            if (got < 0)
                throw host::EReadError(QStringLiteral("Stream read error"));
            if (got == 0)
                break; // the compressed data ends here
            if (inputLeft_ >= 0)
                inputLeft_ -= got;
            z_.next_in = input_.data();
            z_.avail_in = uInt(got);
        }
        const int rc = inflate(&z_, Z_NO_FLUSH);
        // After the end mark ended_ makes later calls return 0. Z_BUF_ERROR only means that no
        // progress was possible yet, so it is not treated as damage.
        if (rc == Z_STREAM_END)
            ended_ = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw host::EReadError(QStringLiteral("zlib: corrupt compressed data"));
        DoProgress();
    }
    return int64_t(asked - z_.avail_out);
}

int64_t TXZDecompressionStream::ReadBuffer(void* buffer, int64_t count, IXWorker* worker) {
    progress_.Setup(worker, count);
    auto* bytes = static_cast<char*>(buffer);
    int64_t done = 0;
    while (done < count) {
        const int64_t n = Inflate(bytes + done, count - done);
        // 0 means the data has ended; the caller learns of a short read only from the returned
        // count.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

int64_t TXZDecompressionStream::CopyTo(host::Stream* dest, IXWorker* worker, int64_t expected,
                                       int64_t outputLimit) {
    progress_.Setup(worker, expected);
    std::vector<char> block(static_cast<size_t>(kBlock));
    int64_t total = 0;
    for (;;) {
        const int64_t n = Inflate(block.data(), kBlock);
        if (n == 0)
            break;
        // Tested before writing, so dest does not receive more than the limit. With a limit of
        // 100000 a first block of 65536 is written, and a second one of that size would make
        // 131072 and throws. A negative limit turns the test off.
        if (outputLimit >= 0 && total + n > outputLimit)
            throw host::EReadError(QStringLiteral("zlib: data larger than allowed"));
        dest->WriteBuffer(block.data(), n);
        total += n;
    }
    return total;
}

} // namespace XCore
