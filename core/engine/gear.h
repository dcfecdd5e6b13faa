#pragma once
// Gears: named observables that execute commands, directly or through their engine.
#include "core/engine/engine_interfaces.h"
#include "core/messaging/observable.h"

namespace XCore {

class TXCustomGear : public TXObservable, public virtual IXGear {
    X_OBJECT(TXCustomGear, TXObservable)
public:
    // Runs the command when its CanExecute agrees.
    void ExecuteCommand(const Ref<IXCommand>& command) override;
    // Both need the gear to be bound to an engine.
    void PostCommand(const Ref<IXCommand>& command) override;
    void SendCommand(const Ref<IXCommand>& command) override;
    void Start() override {}
    void Stop() override {}
    QString GetName() const override { return name_; }
    void SetName(const QString& value) { name_ = value; }
    bool GetEnabled() const override { return enabled_; }
    void SetEnabled(bool value) override;

protected:
    explicit TXCustomGear(IXEngine* engine = nullptr, uint8_t mode = 0)
        : TXObservable(engine, mode) {}

private:
    QString name_;
    bool enabled_ = false;
};

// The common base of the data, view, worker and progress gears.
class TXGear : public TXCustomGear {
    X_OBJECT(TXGear, TXCustomGear)
protected:
    explicit TXGear(IXEngine* engine = nullptr, uint8_t mode = 0) : TXCustomGear(engine, mode) {}
};

} // namespace XCore
