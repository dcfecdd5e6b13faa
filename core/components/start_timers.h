#pragma once
// One-shot timers: they fire once on the main thread, after the current message has been
// handled, and then free themselves. A timer bound to a target component is freed unfired
// when the target goes first, so a delayed call never reaches a freed object.
#include "core/components/gear.h"
#include "host/application.h"
#include "host/watched.h"

namespace XCore::XEngine {

class TXStartTimer : public TXComponent {
    X_OBJECT(TXStartTimer, TXComponent)
public:
    explicit TXStartTimer(host::Component* owner = nullptr) : TXComponent(owner) {}
    ~TXStartTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms) { interval_ = ms; }
    bool Enabled() const { return static_cast<bool>(context_); }
    // Enabling starts the wait anew; disabling cancels it.
    void SetEnabled(bool value);
    // Ties the timer to Target's life.
    void BindTarget(host::Component* target);

    host::NotifyEvent OnTimer;

private:
    void fired();
    void targetGone();

    int interval_ = 1000;
    host::Watched<host::Component> target_{[this] { targetGone(); }};
    std::unique_ptr<QObject> context_;  // the pending wait; gone when disabled or freed
    std::unique_ptr<QObject> disposal_; // the pending self-release after the target left
};

class TXStartComponentTimer : public TXStartTimer {
    X_OBJECT(TXStartComponentTimer, TXStartTimer)
public:
    explicit TXStartComponentTimer(host::Component* owner = nullptr);

protected:
    // What the timer does when it fires (its own OnTimer).
    virtual void Fire() {}

private:
    void timer(host::Object*) { Fire(); }
};

// Runs a numbered command once, with Sender nil and the stored arguments.
class TXIntCommandTimer : public TXStartComponentTimer {
    X_OBJECT(TXIntCommandTimer, TXStartComponentTimer)
public:
    explicit TXIntCommandTimer(host::Component* owner = nullptr) : TXStartComponentTimer(owner) {}

    TXIntCommandEvent Handler;
    int32_t Monitor = 0;
    TXHitType Hit = xhtNone;
    QString HitName;
    int32_t Command = 0;
    QString Args;

protected:
    void Fire() override;
};

// A one-shot timer owned by the application; Target, when given, bounds its life.
TXStartTimer* StartTimer(int interval, host::NotifyEvent onTimer,
                         host::Component* target = nullptr);
TXIntCommandTimer* StartCommandTimer(int interval, int32_t monitor, TXHitType hit,
                                     const QString& hitName, int32_t command, const QString& args,
                                     TXIntCommandEvent handler, host::Component* target);

// A delayed numbered command for Gear: its DoIntCommand after 20 ms and, when its
// OnIntCommand is assigned now, that event after 50 ms; both with Sender nil, on the main
// thread, and neither once the gear is gone.
void PostGearIntCommand(TXGear* gear, host::Object* sender, int32_t monitor, TXHitType hit,
                        const QString& hitName, int32_t command, const QString& args);

} // namespace XCore::XEngine
