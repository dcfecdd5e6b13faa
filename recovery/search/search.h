#pragma once
// The byte reader and pattern finder under every scan. Searches run over the source's
// window memory: the buffered stream's own window when the source is one, otherwise a
// window this object reads. Cancellation is checked at least once per window; single
// bytes read through ReadByte check it at least once every thousand bytes.
#include "core/base/object.h"
#include "core/workers/progress_interfaces.h"
#include "recovery/search/walk_memo.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace host {
class Stream;
}
namespace XCore {
class TXCustomBufStream;
}

namespace XQV {

class TXSearch : public XCore::TXObject {
    X_OBJECT(TXSearch, XCore::TXObject)
public:
    // The terminated state of Worker cancels reading.
    XCore::Ref<XCore::IXWorker> Worker;
    // Position of the last byte copied to CopyTo.
    int64_t LastCopied = -1;

    host::Stream* Source() const { return source_; }
    // The stream searched (not owned).
    void SetSource(host::Stream* source);
    // When set, bytes read through ReadByte beyond LastCopied are appended to it.
    host::Stream* CopyTo() const { return copyTo_; }
    void SetCopyTo(host::Stream* stream) { copyTo_ = stream; }

    // The byte at Position. False when reading was cancelled or Position is not below the
    // source's size; a byte that cannot be read reads as 0. The application's terminated state
    // is read every time, the worker's at least once every thousand reads and at every read
    // once it said terminated.
    bool ReadByte(uint8_t& b, int64_t position);
    // Every byte of Pattern equals the source's byte at Position + i (no cancellation, no
    // copying); an empty pattern matches.
    bool MatchBytes(const QByteArray& pattern, int64_t position);
    bool MatchRun(uint8_t value, int32_t length, int64_t position);
    // The first occurrence of Pattern at or after Start lying wholly at or below
    // min(Limit, last byte); -1 when there is none or reading stops.
    int64_t FindBytes(const QByteArray& pattern, int64_t start, int64_t limit);
    int64_t FindBytesFrom(const QByteArray& pattern, int64_t start);
    // The first candidate Base + k * Step at or after Start (and not above Limit) where a
    // pattern matches in full, with the lowest index of the patterns matching there in
    // Index. -1 (Index -1) when there is none, reading stops, or a partial match runs
    // past Limit or the end of the source.
    int64_t FindFirstPattern(const QList<QByteArray>& patterns, int32_t& index, int64_t start,
                             int64_t limit, int64_t base, int64_t step);

    // Bytes read through ReadByte, MatchBytes, MatchRun and FindBytes: the work of the walks
    // over the source (the carver's own pattern search is not counted).
    int64_t Reads() const { return reads_; }
    // The reads of every search of this process, counted when a search changes its source
    // or ends; tests and benchmarks measure walks by it.
    static int64_t TotalReads();
    // What the end finders remember between candidates; emptied with every new source.
    TXWalkMemo& Memo() { return memo_; }
    // True when the application is terminated or Worker reports terminated: reading stops.
    bool Terminated() const;
    // Terminated, read afresh for the single byte reads that follow (as a walk starts).
    bool RefreshTerminated();

    ~TXSearch() override;

protected:
    TXSearch() = default;

private:
    // A run of the source's bytes in memory: Data[0] is the byte at Start, End excluded.
    struct View {
        const uint8_t* Data = nullptr;
        int64_t Start = 0;
        int64_t End = 0;
    };

    // The window holding Position, read when needed; False at or past the end. A failed
    // read gives zeros after the thread's error policy had its say.
    bool viewAt(int64_t position, View& view);
    bool byteAt(int64_t position, uint8_t& b) {
        if (position >= view_.Start && position < view_.End && viewValid()) {
            b = view_.Data[position - view_.Start];
            return true;
        }
        return slowByteAt(position, b);
    }
    bool slowByteAt(int64_t position, uint8_t& b);
    bool viewValid() const;
    void fillOwnWindow(int64_t position);
    int64_t findBytesCopying(const QByteArray& pattern, int64_t start, int64_t end);
    int64_t matchCandidate(const QList<QByteArray>& patterns, int64_t p, int64_t limit,
                           int32_t& index);

    void flushReads();
    bool readTerminated();

    host::Stream* source_ = nullptr;
    XCore::TXCustomBufStream* buffered_ = nullptr;
    int64_t reads_ = 0;
    bool workerTerminated_ = false;
    int readsUntilCheck_ = 0;
    int64_t flushed_ = 0;
    TXWalkMemo memo_;
    host::Stream* copyTo_ = nullptr;
    int64_t size_ = 0;
    View view_;
    // The windows of a source that is not a buffered stream: the one in use and the one
    // read before it.
    struct OwnWindow {
        std::vector<uint8_t> Bytes;
        int64_t Start = -1;
        int64_t End = -1;
    };
    OwnWindow own_[2];
    int inUse_ = 0;
    // Which patterns still match at the candidate being compared.
    std::vector<uint8_t> alive_;
};

} // namespace XQV
