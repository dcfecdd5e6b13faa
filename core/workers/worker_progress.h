#pragma once
// The worker progress: nested sections over the absolute 0..1000 scale, announced only
// when the absolute position moves forward; and the empty progress that does nothing.
#include "core/messaging/observable.h"
#include "core/workers/progress_interfaces.h"
#include "core/workers/progress_math.h"
#include "host/owned.h"

namespace XCore {

class TXWorkerProgress;

// One nested range of a worker progress.
class TXProgressSection : public TXObject {
    X_OBJECT(TXProgressSection, TXObject)
public:
    QString Caption;
    uint32_t Position = 0;
    uint32_t Max = 1000;
    int32_t Offset = 0;  // absolute start on the 0..1000 scale
    int32_t Span = 0;    // absolute width
    uint32_t EndPos = 0; // the parent's position to set when this section ends
    TXProgressSection* Parent = nullptr;
    host::Owned<TXProgressSection> Child;
    TXWorkerProgress* Progress = nullptr;

    // Clamps V to Max, stores it and hands the absolute value on.
    void SetPosition(uint32_t v);

protected:
    TXProgressSection() = default;
};

class TXEmptyProgress : public TXObservable, public virtual IXProgress {
    X_OBJECT(TXEmptyProgress, TXObservable)
public:
    int32_t GetPosition() override { return 0; }
    void Reset() override {}
    void BeginSection(const QString&, uint8_t) override {}
    void BeginSection(uint8_t) override {}
    void BeginStep(const QString&) override {}
    void BeginStep() override {}
    void AddMax(uint32_t) override {}
    void SetMax(uint32_t) override {}
    void Step() override {}
    void StepBy(int32_t) override {}
    void SetPercent(uint8_t) override {}
    void SetPerMille(uint16_t) override {}
    void EndSection() override {}

protected:
    TXEmptyProgress() = default;
};

// The one shared empty progress; it lives until the process ends.
IXProgress* SharedEmptyProgress();

class TXWorkerProgress : public TXObservable, public virtual IXProgress {
    X_OBJECT(TXWorkerProgress, TXObservable)
public:
    int32_t GetPosition() override { return absolute_; }
    void Reset() override;
    void BeginSection(const QString& caption, uint8_t percent) override;
    void BeginSection(uint8_t percent) override { BeginSection(QString(), percent); }
    void BeginStep(const QString& caption) override;
    void BeginStep() override { BeginStep(QString()); }
    void AddMax(uint32_t n) override;
    void SetMax(uint32_t n) override;
    void Step() override;
    void StepBy(int32_t n) override;
    void SetPercent(uint8_t percent) override;
    void SetPerMille(uint16_t perMille) override;
    void EndSection() override;

    // The forward-only store: a value not above the stored one (other than 0) is ignored;
    // a new value is announced when it differs from the last one announced.
    void SetAbsolute(int32_t value);
    TXProgressSection* Current() const { return current_; }
    TXProgressSection* Root() const { return root_.get(); }

protected:
    explicit TXWorkerProgress(IXEngine* engine = nullptr, uint8_t mode = 0)
        : TXObservable(engine, mode) {}
    void Initialize() override;

private:
    TXProgressSection* openChild(const QString& caption, const TXSectionPlacement& placement);

    int32_t lastSent_ = 0;
    int32_t absolute_ = 0;
    host::Owned<TXProgressSection> root_;
    TXProgressSection* current_ = nullptr;
};

} // namespace XCore
