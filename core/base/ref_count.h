#pragma once
// The reference count of the managed classes, in one of three modes:
// 0 not counted (the owner frees the object), 1 plain counter, 2 interlocked counter.
// A new object holds one construction reference that AfterConstruction drops.
#include <atomic>
#include <cstdint>

namespace XCore {

class RefCount {
public:
    explicit RefCount(uint8_t mode) : mode_(mode) {}

    uint8_t Mode() const { return mode_; }
    int32_t Count() const { return count_.load(std::memory_order_acquire); }
    bool IsCounted() const { return mode_ == 1 || mode_ == 2; }

    int32_t AddRef() {
        if (mode_ == 1) {
            const int32_t n = count_.load(std::memory_order_relaxed) + 1;
            count_.store(n, std::memory_order_relaxed);
            return n;
        }
        if (mode_ == 2)
            return count_.fetch_add(1, std::memory_order_acq_rel) + 1;
        return -1;
    }
    // Returns the new count; -1 in mode 0, where nothing is ever freed.
    int32_t Release() {
        if (mode_ == 1) {
            const int32_t n = count_.load(std::memory_order_relaxed) - 1;
            count_.store(n, std::memory_order_relaxed);
            return n;
        }
        if (mode_ == 2)
            return count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        return -1;
    }
    void DropConstructionReference() {
        if (IsCounted())
            Release();
    }

private:
    uint8_t mode_;
    std::atomic<int32_t> count_{1};
};

} // namespace XCore
