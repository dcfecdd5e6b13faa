#pragma once
// The working memory that picture decoders may hold at once, shared by every thread that
// decodes: a decode reserves what it needs before it allocates, waits while others hold too
// much, and is refused at once when it needs more than the whole budget. So a pool of threads
// drawing thumbnails runs as many decodes at once as the memory allows, never more.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace XMedia {

class TXDecodeBudget {
public:
    explicit TXDecodeBudget(int64_t limit) : limit_(limit) {}
    TXDecodeBudget(const TXDecodeBudget&) = delete;
    TXDecodeBudget& operator=(const TXDecodeBudget&) = delete;

    // The budget every decoder of the program draws from unless told otherwise.
    static TXDecodeBudget& Shared();
    static constexpr int64_t SharedLimit = int64_t(128) << 20;

    // Reserves Bytes, waiting until they fit beside what the others hold; False at once
    // (nothing reserved) when Bytes exceed the whole limit.
    bool Acquire(int64_t bytes);
    // Reserves Bytes only when they fit now; never waits.
    bool TryAcquire(int64_t bytes);
    void Release(int64_t bytes);

    int64_t Limit() const { return limit_; }
    int64_t InUse() const;
    // The most that was ever held at once.
    int64_t Peak() const;

private:
    const int64_t limit_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    int64_t inUse_ = 0;
    int64_t peak_ = 0;
};

// Holds a reservation of a budget for its scope.
class TXDecodeReservation {
public:
    TXDecodeReservation() = default;
    ~TXDecodeReservation() { Release(); }
    TXDecodeReservation(const TXDecodeReservation&) = delete;
    TXDecodeReservation& operator=(const TXDecodeReservation&) = delete;

    bool Acquire(TXDecodeBudget* budget, int64_t bytes);
    // Adds Extra bytes to a held reservation when the budget has room for them now.
    bool TryGrow(int64_t extra);
    void Release();

private:
    TXDecodeBudget* budget_ = nullptr;
    int64_t bytes_ = 0;
};

} // namespace XMedia
