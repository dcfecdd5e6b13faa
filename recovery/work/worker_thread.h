#pragma once
// The base of the recovery threads: a thread that reports through a worker, works on shared
// data, keeps an error record of its own for its whole run (inheriting the main thread's
// raise policy), and has an end handler that runs on the main thread.
#include "core/engine/main_thread_calls.h"
#include "core/errors/thread_errors.h"
#include "core/workers/progress_interfaces.h"
#include "host/thread.h"

#include <functional>

namespace XQV {

template <typename TData> class TXWorkerThread : public host::Thread {
public:
    using EndHandler = std::function<void(TXWorkerThread*)>;

    XCore::IXWorker* Worker() const { return worker_.get(); }
    TData* Data() const { return data_; }
    // Set as the thread's last step; a main thread waiting for the thread serves calls
    // meanwhile (see XCore::WaitServingCalls).
    const XCore::TXThreadEndSignal& Ended() const { return ended_; }
    // The calling thread's error record, read on the thread itself.
    XCore::TXErrorData ThreadError() const { return XCore::GetThreadError(); }

protected:
    TXWorkerThread(const XCore::Ref<XCore::IXWorker>& worker, TData* data)
        : worker_(worker), data_(data) {}

    // The thread's work, run with the thread's own error record.
    virtual void Run() = 0;

    void Execute() final {
        XCore::TXThreadErrorScope record;
        Run();
    }
    void AfterExecute() override { ended_.Set(); }

private:
    XCore::Ref<XCore::IXWorker> worker_;
    TData* data_;
    XCore::TXThreadEndSignal ended_;
};

} // namespace XQV
