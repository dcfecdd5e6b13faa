/*
 * Counts bytes promised to decoders under one mutex; it allocates nothing itself.
 * TXDecodeReservation remembers how much it took, so its destructor returns the same amount,
 * including what TryGrow added.
 */
#include "appframe/images/decode_budget.h"

#include <algorithm>

namespace XMedia {

TXDecodeBudget& TXDecodeBudget::Shared() {
    static TXDecodeBudget shared(SharedLimit);
    return shared;
}

bool TXDecodeBudget::Acquire(int64_t bytes) {
    bytes = std::max<int64_t>(bytes, 0);
    // Without this test an oversized request would wait forever, since no release could make it
    // fit.
    if (bytes > limit_)
        return false;
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return inUse_ + bytes <= limit_; });
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    return true;
}

bool TXDecodeBudget::TryAcquire(int64_t bytes) {
    bytes = std::max<int64_t>(bytes, 0);
    std::lock_guard lock(mutex_);
    if (inUse_ + bytes > limit_)
        return false;
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    return true;
}

void TXDecodeBudget::Release(int64_t bytes) {
    {
        std::lock_guard lock(mutex_);
        inUse_ -= std::max<int64_t>(bytes, 0);
    }
    // Waiters want different amounts, so all of them wake and test again; waking just one might
    // pick a request that still does not fit.
    released_.notify_all();
}

int64_t TXDecodeBudget::InUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

int64_t TXDecodeBudget::Peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

bool TXDecodeReservation::Acquire(TXDecodeBudget* budget, int64_t bytes) {
    // Giving back the old reservation first keeps this object from waiting for bytes it holds
    // itself.
    Release();
    if (!budget || !budget->Acquire(bytes))
        return false;
    budget_ = budget;
    bytes_ = bytes;
    return true;
}

bool TXDecodeReservation::TryGrow(int64_t extra) {
    if (!budget_ || !budget_->TryAcquire(extra))
        return false;
    bytes_ += std::max<int64_t>(extra, 0);
    return true;
}

void TXDecodeReservation::Release() {
    if (budget_)
        budget_->Release(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

} // namespace XMedia
