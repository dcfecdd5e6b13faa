#pragma once
// Engines: the switchboard of a subsystem. An engine owns a message queue and a hidden
// window; observables and gears bound to it hand their notifications and commands to it,
// and it runs them at once (send) or on the main thread when its window wakes (post).
#include "core/engine/gear.h"
#include "core/engine/message_queue.h"

#include <memory>

namespace XCore {

// The hidden window of an engine, whose window method is the engine's WndProc.
class TXHandleManager : public TXManagedObject, public virtual IXHandle {
    X_OBJECT(TXHandleManager, TXManagedObject)
public:
    host::MessageWindow* GetHandle() const override { return window_.get(); }

protected:
    explicit TXHandleManager(host::MessageWindow::WindowMethod method)
        : window_(std::make_unique<host::MessageWindow>(method)) {}

private:
    std::unique_ptr<host::MessageWindow> window_;
};

class TXCustomEngine : public TXCustomGear, public virtual IXEngine {
    X_OBJECT(TXCustomEngine, TXCustomGear)
public:
    void RemoveMessages(const host::Object* target) override;
    void SendMessage(host::Object* target, const Ref<IXMessage>& msg) override;
    void PostMessage(host::Object* target, const Ref<IXMessage>& msg) override;
    // The first gear whose name equals Name exactly (case-sensitive).
    Ref<IXGear> FindGear(const QString& name) override;
    TXGearList& GetGears() override { return *gears_; }
    // The engine's own (empty) step, then every gear in order.
    void Start() override;
    void Stop() override;

    // The engine's hidden window; nil without a handle provider.
    virtual host::MessageWindow* GetWindowHandle() const;
    // The private message drains the queue; every other message is left to the default.
    virtual void WndProc(host::WindowMessage& message);
    TXMessageQueue& Queue() { return *queue_; }

protected:
    TXCustomEngine() = default;
    void Initialize() override;
    void DestroyParts() override;

    Ref<IXHandle> handleProvider_;

private:
    void drainQueue();

    std::unique_ptr<TXMessageQueue> queue_;
    std::unique_ptr<TXGearList> gears_;
};

// Every engine of the system: a custom engine with a hidden window of its own.
class TXEngine : public TXCustomEngine {
    X_OBJECT(TXEngine, TXCustomEngine)
protected:
    TXEngine() = default;
    void Initialize() override;
    // The window goes first, so that no further private message arrives.
    void DestroyParts() override;

private:
    TXHandleManager* handleManager_ = nullptr;
};

} // namespace XCore
