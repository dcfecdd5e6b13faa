#pragma once
// The worker gear: runs the work commands on one thread at a time, passes its worker's
// notifications on to its own observers, cancels, and watches for a hanging device.
#include "core/engine/command.h"
#include "core/engine/gear.h"
#include "core/workers/progress_interfaces.h"
#include "recovery/work/qv_data.h"

#include <functional>

namespace host {
class Thread;
}

namespace XQV {

class TXCustomQVThread;
class TXQVWorkCommand;

class TXQVWorkerGear : public XCore::TXGear {
    X_OBJECT(TXQVWorkerGear, XCore::TXGear)
public:
    XCore::IXWorker* Worker() const { return worker_.get(); }
    TXQVData* Data() const { return data_; }
    TXCustomQVThread* Thread() const { return thread_; }
    bool WatchdogArmed() const { return watchdogArmed_; }

    // A work command starts its thread (nothing while one runs); others go to the base gear.
    void ExecuteCommand(const XCore::Ref<XCore::IXCommand>& command) override;
    // Ends the worker with code 1 and tells the running thread to stop.
    void Cancel();
    // Closes the source the last operation left open.
    void CloseSource();
    // The found files the threads fill (the data gear's collection).
    void SetFoundFiles(class TXQVFileCollection* files);

    // The wanted extensions that a work command copies into the data before it starts.
    QStringList WantedList;

    // Asked on the main thread, at most once per deep scan of a disk, when one read took
    // more than three seconds; True means "stop and quit". Unset, nothing is asked.
    std::function<bool()> SlowDeviceQuestion;
    // What "stop and quit" does after cancelling: ends the core application and the event
    // loop. Replaceable so that a host can close its own way.
    std::function<void()> QuitApplication;

    // Called by a work command: records and starts its thread.
    void StartThread(TXCustomQVThread* thread);

protected:
    explicit TXQVWorkerGear(XCore::IXEngine* engine = nullptr) : XCore::TXGear(engine) {}
    void Initialize() override;
    // A running thread is stopped (and waited for) before the gear goes.
    void DestroyParts() override;

private:
    void passOn(XCore::IXNotification* n);
    void elapsedTicks(XCore::IXNotification* n);
    void operationTerminated(XCore::IXNotification* n);
    void threadTerminated(host::Thread* thread);

    XCore::Ref<XCore::IXWorker> worker_;
    TXQVData* data_ = nullptr;
    TXCustomQVThread* thread_ = nullptr;
    bool watchdogArmed_ = false;
};

} // namespace XQV
