#include "core/engine/main_thread_calls.h"

#include "core/errors/thread_errors.h"
#include "host/call_receiver.h"
#include "host/thread_id.h"

#include <QCoreApplication>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace XCore {

namespace {

struct Call {
    std::function<void()> body;
    uint32_t callerThread = 0;
    std::exception_ptr error;
    bool done = false;
};

struct Calls {
    std::mutex mutex;
    // Signalled when a call is queued, a call is done or a thread ends.
    std::condition_variable changed;
    std::deque<Call*> waiting;
};

Calls& calls() {
    static Calls* c = new Calls; // never freed: background threads may still call at exit
    return *c;
}

// Wakes the main thread's event loop for the calls waiting; made by the first thread that
// calls and kept until exit, as the calls themselves.
host::CallReceiver& waker(QCoreApplication* app) {
    static host::CallReceiver* receiver = [app] {
        auto* r = new host::CallReceiver;
        r->moveToThread(app->thread());
        return r;
    }();
    return *receiver;
}

void runOnMainThread(Call& call) {
    SetErrorThreadOverride(call.callerThread);
    try {
        call.body();
    } catch (...) {
        call.error = std::current_exception();
    }
    ClearErrorThreadOverride();
}

} // namespace

void Synchronize(const std::function<void()>& body) {
    if (host::IsMainThread()) {
        body();
        return;
    }
    Call call;
    call.body = body;
    call.callerThread = host::CurrentThreadId();
    Calls& c = calls();
    {
        std::lock_guard lock(c.mutex);
        c.waiting.push_back(&call);
    }
    c.changed.notify_all();
    // Wakes the event loop; a main thread inside WaitServingCalls is woken by the signal.
    if (QCoreApplication* app = QCoreApplication::instance())
        waker(app).Post([] { CheckSynchronize(); });
    std::unique_lock lock(c.mutex);
    c.changed.wait(lock, [&] { return call.done; });
    lock.unlock();
    if (call.error)
        std::rethrow_exception(call.error);
}

int CheckSynchronize() {
    Calls& c = calls();
    int ran = 0;
    for (;;) {
        Call* call = nullptr;
        {
            std::lock_guard lock(c.mutex);
            if (c.waiting.empty())
                return ran;
            call = c.waiting.front();
            c.waiting.pop_front();
        }
        runOnMainThread(*call);
        ++ran;
        {
            std::lock_guard lock(c.mutex);
            call->done = true;
        }
        c.changed.notify_all();
    }
}

void TXThreadEndSignal::Set() {
    Calls& c = calls();
    {
        std::lock_guard lock(c.mutex);
        set_.store(true, std::memory_order_release);
    }
    c.changed.notify_all();
}

void WaitServingCalls(const TXThreadEndSignal& ended) {
    Calls& c = calls();
    for (;;) {
        CheckSynchronize();
        std::unique_lock lock(c.mutex);
        c.changed.wait(lock, [&] { return ended.IsSet() || !c.waiting.empty(); });
        if (ended.IsSet() && c.waiting.empty())
            return;
    }
}

void JoinServingCalls(std::thread& thread, const TXThreadEndSignal& ended) {
    WaitServingCalls(ended);
    if (thread.joinable())
        thread.join();
}

} // namespace XCore
