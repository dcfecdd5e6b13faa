#pragma once
// Workers: observable task objects (not threads) that carry a task's caption, its final
// error record and its progress, announce their end, and forward their progress through
// their engine so that observers on the main thread see it.
#include "core/messaging/observable.h"
#include "core/workers/progress_interfaces.h"

namespace XCore {

// A worker has ended.
class TXTaskTerminatedAspect : public TXCustomAspect {
    X_OBJECT(TXTaskTerminatedAspect, TXCustomAspect)
public:
    TXTaskTerminatedAspect() = default;
};

class TXCustomWorker : public TXObservable, public virtual IXWorker {
    X_OBJECT(TXCustomWorker, TXObservable)
public:
    QString GetName() const override;
    void SetName(const QString& value) override;
    bool GetTerminated() const override;
    bool GetSucceeded() const override;
    TXErrorData GetErrorData() const override;
    Ref<IXProgress> GetProgress() const override { return progress_; }
    // Clears the end flag and the error; the worker may run again.
    void Start() override;
    // Only the first call after Start counts: stores a copy of Error, then tells the
    // worker's observers (in the calling thread) that the operation and the task ended.
    void Terminate(const TXErrorData& error) override;
    // Ends with the code 1; a worker that already ended with a failure keeps it.
    void Finish() override;

protected:
    explicit TXCustomWorker(IXEngine* engine = nullptr, uint8_t mode = 0)
        : TXObservable(engine, mode) {}
    void Initialize() override;
    void AfterConstruction() override;
    void DestroyParts() override;
    virtual void DoTerminated() {}
    void SetProgress(const Ref<IXProgress>& progress) { progress_ = progress; }

private:
    // Hands a progress notification to the worker's observers, through the engine if any.
    void ForwardProgress(IXNotification* n);
    TXNotifyEvent forwarder() { return TXNotifyEvent(this, &TXCustomWorker::ForwardProgress); }

    QString name_;
    TXErrorData error_;
    bool terminated_ = false;
    Ref<IXProgress> progress_;
};

// A worker with a worker progress of its own.
class TXWorker : public TXCustomWorker {
    X_OBJECT(TXWorker, TXCustomWorker)
protected:
    explicit TXWorker(IXEngine* engine = nullptr, uint8_t mode = 0)
        : TXCustomWorker(engine, mode) {}
    void Initialize() override;
};

} // namespace XCore
