#pragma once
// The progress of a long task on a forward-only scale of 0..1000, split into nested
// sections, and the worker that carries a task's caption, outcome and progress.
#include "core/errors/error_data.h"
#include "core/messaging/observable_interfaces.h"

#include <cstdint>

namespace XCore {

class IXProgress : public virtual IXObservable {
public:
    // The absolute position, 0..1000.
    virtual int32_t GetPosition() = 0;
    virtual void Reset() = 0;
    // Opens a section covering Percent % of the current one from its position.
    virtual void BeginSection(const QString& caption, uint8_t percent) = 0;
    virtual void BeginSection(uint8_t percent) = 0;
    // Opens a section covering one unit of the current one.
    virtual void BeginStep(const QString& caption) = 0;
    virtual void BeginStep() = 0;
    virtual void AddMax(uint32_t n) = 0;
    virtual void SetMax(uint32_t n) = 0;
    virtual void Step() = 0;
    virtual void StepBy(int32_t n) = 0;
    virtual void SetPercent(uint8_t percent) = 0;
    virtual void SetPerMille(uint16_t perMille) = 0;
    virtual void EndSection() = 0;
};

class IXWorker : public virtual IXObservable {
public:
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& value) = 0;
    virtual bool GetTerminated() const = 0;
    // Ended, with the code 1 (finished or ended on request).
    virtual bool GetSucceeded() const = 0;
    virtual TXErrorData GetErrorData() const = 0;
    virtual Ref<IXProgress> GetProgress() const = 0;
    virtual void Start() = 0;
    virtual void Terminate(const TXErrorData& error) = 0;
    virtual void Finish() = 0;
};

} // namespace XCore
