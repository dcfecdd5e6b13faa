#include "recovery/work/worker_gear.h"

#include "core/engine/main_thread_calls.h"
#include "core/workers/worker.h"
#include "host/thread_id.h"
#include "recovery/files/file_item.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_io.h"
#include "recovery/work/qv_threads.h"
#include "recovery/work/work_command.h"
#include "recovery/work/work_engine.h"

namespace XQV {

using namespace XCore;

X_DEFINE_CLASS(TXQVWorkerGear)

void TXQVWorkerGear::Initialize() {
    TXGear::Initialize();
    data_ = host::Construct<TXQVData>();
    worker_ = Ref<IXWorker>(host::Construct<TXWorker>(Engine(), uint8_t(2)));
    worker_->AddObserverForAll(TXNotifyEvent(this, &TXQVWorkerGear::passOn));
    AddObserver(TXTimeElapsedTicks::StaticClass(),
                TXNotifyEvent(this, &TXQVWorkerGear::elapsedTicks));
    AddObserver(TXOperationTerminatedAspect::StaticClass(),
                TXNotifyEvent(this, &TXQVWorkerGear::operationTerminated));
    if (IXEngine* engine = Engine())
        engine->AddObserver(TXAssembleAspect::StaticClass(),
                            TXNotifyEvent(this, &TXQVWorkerGear::Assemble));
}

void TXQVWorkerGear::Assemble(IXNotification*) {
    workEngine_ = dynamic_cast<IXQVWorkEngine*>(Engine());
    if (!workEngine_)
        return;
    if (cancelSource_)
        cancelSource_->RemoveCallback(TXNotifyEvent(this, &TXQVWorkerGear::cancelRequested));
    cancelSource_ = workEngine_->GetCancelSource();
    if (cancelSource_)
        cancelSource_->AddObserver(TXActionCancelAspect::StaticClass(),
                                   TXNotifyEvent(this, &TXQVWorkerGear::cancelRequested));
    SetFoundFiles(workEngine_->GetFoundFiles());
}

QStringList TXQVWorkerGear::WantedFileTypes() const {
    return workEngine_ ? workEngine_->GetWantedFileTypes() : QStringList();
}

void TXQVWorkerGear::cancelRequested(IXNotification*) {
    Cancel();
}

void TXQVWorkerGear::DestroyParts() {
    if (TXCustomQVThread* thread = thread_) {
        thread_ = nullptr;
        thread->SetOnTerminate(nullptr);
        thread->TerminateThread();
        WaitServingCalls(thread->Ended());
        // The gear frees the thread itself: the end the thread posted to the main loop may
        // never run once the program ends, and freeing it drops that call with it.
        thread->WaitFor();
        thread->Free();
    }
    if (cancelSource_) {
        cancelSource_->RemoveCallback(TXNotifyEvent(this, &TXQVWorkerGear::cancelRequested));
        cancelSource_ = nullptr;
    }
    if (IXEngine* engine = Engine())
        engine->RemoveCallback(TXNotifyEvent(this, &TXQVWorkerGear::Assemble));
    workEngine_ = nullptr;
    if (worker_) {
        worker_->RemoveCallback(TXNotifyEvent(this, &TXQVWorkerGear::passOn));
        // A stopped thread is freed later on the main thread and may hold the last reference
        // to the worker, after the engine has gone: the worker leaves the engine now.
        if (auto* observable = dynamic_cast<TXObservable*>(worker_.get()))
            observable->SetEngine(nullptr);
        worker_.reset();
    }
    if (data_) {
        data_->Clear();
        data_->Free();
        data_ = nullptr;
    }
    TXGear::DestroyParts();
}

void TXQVWorkerGear::SetFoundFiles(TXQVFileCollection* files) {
    data_->FoundFiles = files;
}

void TXQVWorkerGear::passOn(IXNotification* n) {
    if (host::IsMainThread()) {
        NotifyObservers(Ref<IXNotification>(n));
        return;
    }
    // The worker announces the end of its task and the files a scan finds on the task's
    // thread. The gear's observers hear of the end on the main thread, through the engine;
    // found files are the scan's own business and reach them as the kept files' additions.
    if (!AspectOf<TXQVFoundFileAspect>(n))
        PostNotification(Ref<IXNotification>(n));
}

void TXQVWorkerGear::ExecuteCommand(const Ref<IXCommand>& command) {
    if (auto* work = dynamic_cast<TXQVWorkCommand*>(command.get())) {
        // A command ignored while another operation runs leaves that operation's watch as
        // it is; one that starts its operation arms the watch for a disk scan only.
        if (thread_)
            return;
        work->Gear = this;
        work->Execute();
        watchdogArmed_ = work->WatchesForSlowDevice();
        return;
    }
    TXGear::ExecuteCommand(command);
}

void TXQVWorkerGear::StartThread(TXCustomQVThread* thread) {
    thread_ = thread;
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([this](host::Thread* t) { threadTerminated(t); });
    thread->Start();
}

void TXQVWorkerGear::Cancel() {
    if (!worker_)
        return;
    watchdogArmed_ = false;
    worker_->Finish();
    if (thread_)
        thread_->TerminateThread();
}

void TXQVWorkerGear::CloseSource() {
    if (TXCustomDiskIO* io = data_->CurrentIO())
        io->Close();
}

void TXQVWorkerGear::elapsedTicks(IXNotification* n) {
    auto* ticks = AspectOf<TXTimeElapsedTicks>(n);
    if (!ticks || !worker_ || worker_->GetTerminated() || ticks->Ticks <= 3000 ||
        !watchdogArmed_.exchange(false))
        return;
    if (!workEngine_ || !workEngine_->AskSlowDevice())
        return;
    Cancel();
    workEngine_->EndApplication();
}

void TXQVWorkerGear::operationTerminated(IXNotification*) {
    watchdogArmed_ = false;
}

int TXQVWorkerGear::LiveThreads() {
    return TXCustomQVThread::Alive();
}

void TXQVWorkerGear::threadTerminated(host::Thread* thread) {
    // The thread frees itself after this call: the gear forgets it even when its end is not
    // announced.
    thread_ = nullptr;
    if (auto* work = dynamic_cast<TXCustomQVThread*>(thread); work && !work->AnnouncesEnd())
        return;
    auto aspect = host::Construct<TXOperationThreadTerminatedAspect>(worker_->GetName(),
                                                                     worker_->GetErrorData());
    NotifyObservers(Ref<IXNotification>(CreateNotification(aspect, this)));
}

} // namespace XQV
