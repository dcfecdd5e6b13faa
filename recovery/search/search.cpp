#include "recovery/search/search.h"

#include "core/app/core_app.h"
#include "core/errors/thread_errors.h"
#include "core/volume/buf_stream.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>

namespace XQV {

X_DEFINE_CLASS(TXSearch)

namespace {

// The window read from a source that is not a buffered stream, and the sector by which a
// failed window is read again so that only unreadable sectors become zeros.
constexpr int64_t kOwnWindow = 0x40000;
constexpr int64_t kSector = 512;
const uint8_t kZero = 0;
// How many single byte reads may pass before the worker, whose terminated state is read under
// its lock, is asked again.
constexpr int kReadsPerWorkerCheck = 1024;

// Reads Count bytes at Offset; the bytes not read become zeros. False on any shortfall.
bool readRange(host::Stream* source, int64_t offset, uint8_t* buffer, int64_t count) {
    qint64 got = 0;
    try {
        if (source->Seek(offset, host::SeekOrigin::Beginning) == offset)
            got = std::max<qint64>(source->Read(buffer, count), 0);
    } catch (const std::exception&) {
        got = 0;
    }
    if (got < count)
        std::memset(buffer + got, 0, size_t(count - got));
    return got == count;
}

std::atomic<int64_t> g_totalReads{0};

// The window of the last search that ended on this thread: checking file after file reuses
// it instead of taking and zeroing fresh memory for each.
thread_local std::vector<uint8_t> t_spareWindow;

} // namespace

TXSearch::~TXSearch() {
    flushReads();
    for (OwnWindow& window : own_)
        if (window.Bytes.capacity() > t_spareWindow.capacity())
            t_spareWindow.swap(window.Bytes);
}

void TXSearch::flushReads() {
    g_totalReads.fetch_add(reads_ - flushed_, std::memory_order_relaxed);
    flushed_ = reads_;
}

int64_t TXSearch::TotalReads() {
    return g_totalReads.load(std::memory_order_relaxed);
}

void TXSearch::SetSource(host::Stream* source) {
    flushReads();
    memo_.Clear();
    for (OwnWindow& window : own_)
        window.Start = window.End = -1;
    source_ = source;
    buffered_ = dynamic_cast<XCore::TXCustomBufStream*>(source);
    size_ = source ? source->Size() : 0;
    view_ = View();
}

bool TXSearch::Terminated() const {
    return XCore::IsAppTerminated() || (Worker && Worker->GetTerminated());
}

bool TXSearch::RefreshTerminated() {
    workerTerminated_ = Worker && Worker->GetTerminated();
    readsUntilCheck_ = kReadsPerWorkerCheck;
    return XCore::IsAppTerminated() || workerTerminated_;
}

bool TXSearch::readTerminated() {
    if (workerTerminated_ || --readsUntilCheck_ <= 0)
        return RefreshTerminated();
    return XCore::IsAppTerminated();
}

bool TXSearch::viewValid() const {
    if (!buffered_)
        return true;
    return view_.Data == buffered_->WindowData() && view_.Start == buffered_->WindowStart() &&
           view_.End == buffered_->WindowEnd();
}

bool TXSearch::viewAt(int64_t position, View& view) {
    if (position < 0 || position >= size_)
        return false;
    if (position >= view_.Start && position < view_.End && viewValid()) {
        view = view_;
        return true;
    }
    if (buffered_) {
        try {
            buffered_->FillWindowAt(position);
        } catch (const std::exception&) {
            XCore::CheckThreadError();
        }
        if (buffered_->InWindow(position))
            view_ = View{buffered_->WindowData(), buffered_->WindowStart(), buffered_->WindowEnd()};
        else // nothing could be read: this byte reads as 0, and the next read tries again
            view_ = View{&kZero, position, position + 1};
    } else {
        fillOwnWindow(position);
    }
    view = view_;
    return true;
}

void TXSearch::fillOwnWindow(int64_t position) {
    const int64_t start = position - position % kOwnWindow;
    const int64_t count = std::min(kOwnWindow, size_ - start);
    // Two windows, the one read last kept: a walk far ahead of its candidate reads in one while
    // the candidates are read in the other, instead of both being read again per candidate.
    inUse_ = 1 - inUse_;
    OwnWindow& window = own_[inUse_];
    if (window.Start == start && window.End == start + count) {
        view_ = View{window.Bytes.data(), start, start + count};
        return;
    }
    // Only as much as the source holds: a small source gets a small window.
    if (window.Bytes.empty())
        window.Bytes.swap(t_spareWindow);
    if (window.Bytes.size() < size_t(count))
        window.Bytes.resize(size_t(count));
    window.Start = start;
    window.End = start + count;
    uint8_t* bytes = window.Bytes.data();
    view_ = View{bytes, start, start + count};
    if (!readRange(source_, start, bytes, count)) {
        for (int64_t at = 0; at < count; at += kSector)
            readRange(source_, start + at, bytes + at, std::min(kSector, count - at));
        XCore::CheckThreadError();
    }
}

bool TXSearch::slowByteAt(int64_t position, uint8_t& b) {
    size_ = source_->Size();
    View v;
    if (!viewAt(position, v))
        return false;
    b = v.Data[position - v.Start];
    return true;
}

bool TXSearch::ReadByte(uint8_t& b, int64_t position) {
    if (!source_ || readTerminated())
        return false;
    if (!byteAt(position, b))
        return false;
    ++reads_;
    if (copyTo_ && position > LastCopied) {
        copyTo_->WriteBuffer(&b, 1);
        ++LastCopied;
    }
    return true;
}

bool TXSearch::MatchBytes(const QByteArray& pattern, int64_t position) {
    if (!source_)
        return pattern.isEmpty();
    size_ = source_->Size();
    uint8_t b = 0;
    reads_ += pattern.size();
    for (qsizetype i = 0; i < pattern.size(); ++i)
        if (!byteAt(position + i, b) || b != uint8_t(pattern[i]))
            return false;
    return true;
}

bool TXSearch::MatchRun(uint8_t value, int32_t length, int64_t position) {
    if (!source_)
        return length <= 0;
    size_ = source_->Size();
    uint8_t b = 0;
    reads_ += std::max(length, 0);
    for (int32_t i = 0; i < length; ++i)
        if (!byteAt(position + i, b) || b != value)
            return false;
    return true;
}

int64_t TXSearch::FindBytesFrom(const QByteArray& pattern, int64_t start) {
    return FindBytes(pattern, start, std::numeric_limits<int64_t>::max());
}

int64_t TXSearch::FindBytes(const QByteArray& pattern, int64_t start, int64_t limit) {
    LastCopied = -1;
    if (!source_ || pattern.isEmpty() || start < 0)
        return -1;
    size_ = source_->Size();
    const int64_t end = std::min(limit, size_ - 1); // the last byte a match may use
    if (copyTo_)
        return findBytesCopying(pattern, start, end);
    const int64_t n = pattern.size();
    const auto* pat = reinterpret_cast<const uint8_t*>(pattern.constData());
    int64_t checkedWindow = -1;
    for (int64_t pos = start; pos <= end - n + 1;) {
        View v;
        if (!viewAt(pos, v))
            return -1;
        if (v.Start != checkedWindow) {
            if (RefreshTerminated())
                return -1;
            checkedWindow = v.Start;
        }
        // Candidates c must leave room for the whole pattern: c <= end - n + 1.
        const int64_t scanEnd = std::min(v.End, end - n + 2);
        const auto* from = v.Data + (pos - v.Start);
        const auto* hit =
            static_cast<const uint8_t*>(std::memchr(from, pat[0], size_t(scanEnd - pos)));
        if (!hit) {
            reads_ += scanEnd - pos;
            pos = scanEnd;
            continue;
        }
        // The bytes looked at up to the first byte's match, not the rest of the window.
        reads_ += hit - from + 1;
        const int64_t c = v.Start + (hit - v.Data);
        if (c + n <= v.End) {
            reads_ += n - 1;
            if (std::memcmp(hit + 1, pat + 1, size_t(n - 1)) == 0)
                return c;
        } else if (MatchBytes(pattern, c)) { // the match runs on into the next window
            return c;
        }
        pos = c + 1;
    }
    return -1;
}

// The byte-wise search, so that every byte read goes through ReadByte and its copy.
int64_t TXSearch::findBytesCopying(const QByteArray& pattern, int64_t start, int64_t end) {
    const int64_t n = pattern.size();
    int64_t pos = start, i = 0;
    uint8_t b = 0;
    while (pos <= end && i < n) {
        if (!ReadByte(b, pos))
            return -1;
        if (b == uint8_t(pattern[qsizetype(i)])) {
            ++pos;
            ++i;
        } else {
            pos = pos - i + 1;
            i = 0;
        }
    }
    return i == n ? pos - n : -1;
}

int64_t TXSearch::FindFirstPattern(const QList<QByteArray>& patterns, int32_t& index, int64_t start,
                                   int64_t limit, int64_t base, int64_t step) {
    index = -1;
    if (!source_ || step < 1)
        return -1;
    size_ = source_->Size();
    std::array<bool, 256> firstBytes{};
    int64_t longest = 0;
    for (const QByteArray& p : patterns) {
        if (!p.isEmpty())
            firstBytes[uint8_t(p[0])] = true;
        longest = std::max<int64_t>(longest, p.size());
    }
    const int64_t offset = ((start - base) % step + step) % step;
    int64_t p = offset == 0 ? start : start + (step - offset);
    int64_t checkedWindow = -1;
    for (;;) {
        View v;
        if (p > limit || !viewAt(p, v))
            return -1;
        if (v.Start != checkedWindow) {
            if (RefreshTerminated())
                return -1;
            checkedWindow = v.Start;
        }
        // Candidates inside this window whose first byte starts no pattern are passed over
        // here; the others get the full lock-step comparison, which may move the window.
        const int64_t last = std::min(v.End - 1, limit);
        bool moved = false;
        while (p <= last && !moved) {
            if (firstBytes[v.Data[p - v.Start]]) {
                // When every pattern fits in the window before Limit, the first in order
                // that matches whole is the answer (the lowest index, as in lock-step).
                if (p + longest <= v.End && p + longest - 1 <= limit) {
                    const uint8_t* at = v.Data + (p - v.Start);
                    for (qsizetype k = 0; k < patterns.size(); ++k)
                        if (!patterns[k].isEmpty() &&
                            std::memcmp(at, patterns[k].constData(), size_t(patterns[k].size())) ==
                                0) {
                            index = int32_t(k);
                            return p;
                        }
                } else {
                    const int64_t found = matchCandidate(patterns, p, limit, index);
                    if (found != -2)
                        return found;
                    moved = !viewValid() || view_.Start != v.Start;
                }
            }
            if (step > std::numeric_limits<int64_t>::max() - p)
                return -1;
            p += step;
        }
    }
}

// The lock-step comparison of every pattern at P: the result is P with the lowest index
// among the patterns that match there in full, -1 when reading stops or a partial match
// runs past Limit, and -2 when no pattern matches at P.
int64_t TXSearch::matchCandidate(const QList<QByteArray>& patterns, int64_t p, int64_t limit,
                                 int32_t& index) {
    std::vector<uint8_t>& alive = alive_;
    alive.assign(size_t(patterns.size()), 1);
    for (int64_t j = 0;; ++j) {
        uint8_t b = 0;
        if (p + j > limit || !byteAt(p + j, b))
            return -1;
        bool matched = false;
        for (qsizetype k = 0; k < patterns.size(); ++k) {
            const QByteArray& pattern = patterns[k];
            if (!alive[size_t(k)] || pattern.size() <= j)
                continue;
            if (uint8_t(pattern[qsizetype(j)]) != b) {
                alive[size_t(k)] = false;
                continue;
            }
            matched = true;
            if (j == pattern.size() - 1) {
                // Complete: an alive pattern of lower index that also matches in full wins.
                for (qsizetype m = 0; m < k; ++m) {
                    if (alive[size_t(m)] && MatchBytes(patterns[m], p)) {
                        index = int32_t(m);
                        return p;
                    }
                }
                index = int32_t(k);
                return p;
            }
        }
        if (!matched)
            return -2;
    }
}

} // namespace XQV
