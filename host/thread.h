#pragma once
// The class library's thread: created suspended, started, asked to terminate through a
// flag its loop polls, and announced on the main thread when its work has ended (where it
// may also free itself).
#include "host/object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace host {

class CallReceiver;

class Thread : public Object {
    X_OBJECT(Thread, Object)
public:
    ~Thread() override;

    void Start();
    // Asks the thread to stop; its work polls Terminated.
    void Terminate() { terminated_.store(true, std::memory_order_release); }
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
    // True once Execute has returned.
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // Waits until Execute has returned (not on the thread itself).
    void WaitFor();

    // Run on the main thread after Execute has returned; then the thread frees itself when
    // FreeOnTerminate is set.
    void SetOnTerminate(std::function<void(Thread*)> handler);
    void SetFreeOnTerminate(bool value) { freeOnTerminate_ = value; }

protected:
    Thread();
    virtual void Execute() = 0;
    // Runs on the thread right after Execute, before the main thread hears of the end.
    virtual void AfterExecute() {}

private:
    void run();
    void announceOnMainThread();
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> freeOnTerminate_{false};
    std::mutex handlerMutex_;
    std::function<void(Thread*)> onTerminate_;
    // The main-thread context of the end announcement: a thread freed before the announcement
    // runs takes the pending call with it.
    std::unique_ptr<CallReceiver> context_;
};

} // namespace host
