/*
 * Keeps a task's name, end flag and error record under the object's monitor, and tells observers
 * when the task ends. Progress notifications take a separate path: a callback on the progress
 * object passes them to the engine, or straight to the observers when there is none. Start rearms
 * a worker that has ended.
 */
#include "core/workers/worker.h"

#include "core/engine/engine_interfaces.h"
#include "core/workers/worker_progress.h"

namespace XCore {

X_DEFINE_CLASS(TXTaskTerminatedAspect)
X_DEFINE_CLASS(TXCustomWorker)
X_DEFINE_CLASS(TXWorker)

void TXCustomWorker::Initialize() {
    TXObservable::Initialize();
    // The shared empty progress stands in until a subclass sets its own, so AfterConstruction
    // needs no null test.
    progress_ = SharedEmptyProgress();
}

void TXCustomWorker::AfterConstruction() {
    TXObservable::AfterConstruction();
    // Attached here rather than in Initialize, because a subclass's Initialize may replace the
    // progress, as TXWorker does.
    progress_->AddObserverForAll(forwarder());
}

void TXCustomWorker::DestroyParts() {
    if (progress_) {
        // The progress can outlive the worker, and a callback left behind would then call a
        // destroyed object.
        progress_->RemoveCallback(forwarder());
        progress_ = nullptr;
    }
    TXObservable::DestroyParts();
}

void TXCustomWorker::ForwardProgress(IXNotification* n) {
    if (IXEngine* engine = Engine())
        engine->PostMessage(this, Ref<IXMessage>(n));
    else
        NotifyObservers(Ref<IXNotification>(n));
}

QString TXCustomWorker::GetName() const {
    host::MonitorGuard guard(*this);
    return name_;
}

void TXCustomWorker::SetName(const QString& value) {
    host::MonitorGuard guard(*this);
    name_ = value;
}

bool TXCustomWorker::GetTerminated() const {
    host::MonitorGuard guard(*this);
    return terminated_;
}

bool TXCustomWorker::GetSucceeded() const {
    host::MonitorGuard guard(*this);
    // Flag and code are read under one lock, so both belong to the same state of the worker.
    return terminated_ && error_.Code == xecTerminated;
}

TXErrorData TXCustomWorker::GetErrorData() const {
    host::MonitorGuard guard(*this);
    return error_;
}

void TXCustomWorker::Start() {
    host::MonitorGuard guard(*this);
    terminated_ = false;
    error_.Clear();
}

void TXCustomWorker::Terminate(const TXErrorData& error) {
    QString name;
    {
        host::MonitorGuard guard(*this);
        if (terminated_)
            return;
        terminated_ = true;
        error_ = error;
        name = name_;
    }
    // The lock is released by now, so a slow observer does not hold up other threads that query
    // this worker.
    DoTerminated();
    NotifyObservers(CreateNotification(Construct<TXOperationTerminatedAspect>(name, error), this));
    NotifyObservers(CreateNotification(Construct<TXTaskTerminatedAspect>(), this));
}

void TXCustomWorker::Finish() {
    {
        host::MonitorGuard guard(*this);
        // A cancel that arrives after the task failed must not turn the failure into success.
        const bool failedBefore = terminated_ && error_.Code != xecTerminated;
        terminated_ = true;
        if (!failedBefore) {
            error_.Code = xecTerminated;
            error_.SysCode = 0;
            error_.Text.clear();
        }
    }
    DoTerminated();
    NotifyObservers(CreateNotification(Construct<TXTaskTerminatedAspect>(), this));
}

void TXWorker::Initialize() {
    TXCustomWorker::Initialize();
    SetProgress(Ref<IXProgress>(Construct<TXWorkerProgress>(nullptr, uint8_t(1))));
}

} // namespace XCore
