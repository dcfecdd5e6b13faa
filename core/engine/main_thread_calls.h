#pragma once
// Synchronous calls into the main thread. A background thread hands a call to the main
// thread and waits for it; the main thread serves such calls from its event loop, and also
// while it waits for a background thread to end, so that neither waits for the other.
#include <atomic>
#include <functional>
#include <thread>

namespace XCore {

// Runs Call on the main thread and returns when it has run; on the main thread it runs at
// once. While it runs, the main thread's error record is the calling thread's (the
// override), and an exception it raises passes to the caller.
void Synchronize(const std::function<void()>& call);

// Runs the calls waiting for the main thread (main thread only); returns how many ran.
int CheckSynchronize();

// Set by a background thread as its last step; wakes a main thread waiting for it.
class TXThreadEndSignal {
public:
    void Set();
    bool IsSet() const { return set_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> set_{false};
};

// On the main thread: waits until Ended is set, serving synchronous calls meanwhile.
void WaitServingCalls(const TXThreadEndSignal& ended);
// The same, then joins Thread.
void JoinServingCalls(std::thread& thread, const TXThreadEndSignal& ended);

} // namespace XCore
