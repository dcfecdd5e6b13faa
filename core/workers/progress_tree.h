#pragma once
// The progress tree of a progress gear, used by filers and containers: nested ranges over
// the absolute 0..1000 scale, announced through the owning gear.
#include "core/engine/gear.h"
#include "core/workers/progress_math.h"
#include "core/workers/worker.h"
#include "core/workers/worker_progress.h"

namespace XCore {

class TXProgressManager;

// One range of a progress tree; filers and containers receive one as their progress.
class TXProgress : public TXObject {
    X_OBJECT(TXProgress, TXObject)
public:
    uint32_t Position = 0;
    uint32_t Max = 1000;
    int32_t Offset = 0;
    int32_t Span = 0;
    uint32_t EndPos = 0;
    TXProgress* Parent = nullptr;
    host::Owned<TXProgress> Child;
    TXProgressManager* Manager = nullptr;

    void SetPosition(uint32_t v);
    // Ends an open child first; the child covers (Percent and 127) % of this range.
    TXProgress* BeginSection(uint8_t percent);
    TXProgress* BeginStep();
    void EndSection();
    void SetMax(uint32_t n);
    void SetPercent(uint8_t percent);

protected:
    TXProgress() = default;

private:
    void endChild();
    TXProgress* openChild(const TXSectionPlacement& placement);
};

class TXProgressManager : public TXCustomWorker {
    X_OBJECT(TXProgressManager, TXCustomWorker)
public:
    using TXCustomWorker::Start;
    // Starts a new tree and announces caption, style and position; the absolute position
    // is kept from an earlier run.
    TXProgress* Start(const QString& caption);
    void SetCaption(const QString& text);
    void SetStyle(uint8_t style);
    const QString& Caption() const { return caption_; }
    uint8_t Style() const { return style_; }
    bool Running() const { return running_; }
    int32_t GetPosition() const { return position_; }
    // The forward-only store, as in the worker progress.
    void SetPosition(int32_t value);
    TXProgress* Root() const { return root_.get(); }
    TXProgress* Current() const { return current_; }

protected:
    explicit TXProgressManager(IXGearable* gear) : gear_(gear) {}
    void DoTerminated() override { running_ = false; }

private:
    friend class TXProgress;
    void announce(TXCustomAspect* aspect);

    QString caption_;
    uint8_t style_ = 0;
    bool running_ = false;
    int32_t lastSent_ = 0;
    int32_t position_ = 0;
    host::Owned<TXProgress> root_;
    TXProgress* current_ = nullptr;
    IXGearable* gear_;
};

// A gear that owns a progress manager; the manager's notifications reach the gear's
// observers through the gear's engine.
class TXProgressGear : public TXGear {
    X_OBJECT(TXProgressGear, TXGear)
public:
    TXProgressManager* Manager() const { return manager_; }

protected:
    explicit TXProgressGear(IXEngine* engine = nullptr) : TXGear(engine) {}
    void Initialize() override;
    void DestroyParts() override;

private:
    TXProgressManager* manager_ = nullptr;
};

} // namespace XCore
