#pragma once
// The worker gear: runs the work commands on one thread at a time, passes its worker's
// notifications on to its observers on the main thread, cancels, and watches for a hang.
#include "core/engine/command.h"
#include "core/engine/gear.h"
#include "core/workers/progress_interfaces.h"
#include "recovery/work/qv_data.h"

#include <atomic>

namespace host {
class Thread;
}

namespace XQV {

class TXCustomQVThread;
class TXQVWorkCommand;
class IXQVWorkEngine;

class TXQVWorkerGear : public XCore::TXGear {
    X_OBJECT(TXQVWorkerGear, XCore::TXGear)
public:
    XCore::IXWorker* Worker() const { return worker_.get(); }
    TXQVData* Data() const { return data_; }
    TXCustomQVThread* Thread() const { return thread_; }
    bool WatchdogArmed() const { return watchdogArmed_.load(); }

    // A work command starts its thread (nothing while one runs); others go to the base gear.
    void ExecuteCommand(const XCore::Ref<XCore::IXCommand>& command) override;
    // Ends the worker with code 1 and tells the running thread to stop.
    void Cancel();
    // Closes the source the last operation left open.
    void CloseSource();
    // The found files the threads fill (the data gear's collection).
    void SetFoundFiles(class TXQVFileCollection* files);

    // The engine's wanted types, which a work command copies into the data before it
    // starts; empty without a recovery engine.
    QStringList WantedFileTypes() const;
    // The recovery engine found at assembly; none before it or on another engine.
    IXQVWorkEngine* WorkEngine() const { return workEngine_; }

    // Called by a work command: records and starts its thread.
    void StartThread(TXCustomQVThread* thread);

    // The work threads of the process not yet freed; none once every gear is gone, however
    // the program ended.
    static int LiveThreads();

protected:
    explicit TXQVWorkerGear(XCore::IXEngine* engine = nullptr) : XCore::TXGear(engine) {}
    void Initialize() override;
    // On the engine's TXAssembleAspect: takes the engine's found files and listens for its
    // cancel requests.
    virtual void Assemble(XCore::IXNotification* n);
    // A running thread, or one whose end is still on its way to the main loop, is stopped,
    // waited for and freed before the gear goes.
    void DestroyParts() override;

private:
    void passOn(XCore::IXNotification* n);
    void cancelRequested(XCore::IXNotification* n);
    void elapsedTicks(XCore::IXNotification* n);
    void operationTerminated(XCore::IXNotification* n);
    void threadTerminated(host::Thread* thread);

    XCore::Ref<XCore::IXWorker> worker_;
    TXQVData* data_ = nullptr;
    TXCustomQVThread* thread_ = nullptr;
    IXQVWorkEngine* workEngine_ = nullptr;
    XCore::IXObservable* cancelSource_ = nullptr;
    // Armed and disarmed on the main thread, where the worker's end is passed on.
    std::atomic<bool> watchdogArmed_{false};
};

} // namespace XQV
