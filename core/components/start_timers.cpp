/*
 * Delays a call by running a Qt single shot against a helper QObject that the timer owns, so
 * destroying the helper cancels the wait. StartTimer and StartCommandTimer fill in a timer and
 * enable it last; the shot then enters fired, which runs OnTimer and frees the timer. For command
 * timers OnTimer leads through timer and Fire to Handler.
 */
#include "core/components/start_timers.h"

#include "core/errors/exception_report.h"

#include <QObject>
#include <QTimer>

namespace XCore::XEngine {

X_DEFINE_CLASS(TXStartTimer)
X_DEFINE_CLASS(TXStartComponentTimer)
X_DEFINE_CLASS(TXIntCommandTimer)

TXStartTimer::~TXStartTimer() = default;

void TXStartTimer::SetEnabled(bool value) {
    // Dropping the old context cancels its shot, so enabling twice yields one call, counted from
    // the second enable with the interval set by then.
    context_.reset();
    if (!value)
        return;
    context_ = std::make_unique<QObject>();
    QTimer::singleShot(interval_, context_.get(), [this] { fired(); });
}

void TXStartTimer::BindTarget(host::Component* target) {
    target_ = target;
}

void TXStartTimer::targetGone() {
    // The target is being destroyed: the call is cancelled now, the timer itself goes
    // once the destruction under way has finished.
    context_.reset();
    // disposal_ is a member, so if the timer is freed by another path first, this pending Free is
    // cancelled with it.
    disposal_ = std::make_unique<QObject>();
    QTimer::singleShot(0, disposal_.get(), [this] { Free(); });
}

void TXStartTimer::fired() {
    context_.reset();
    try {
        if (OnTimer)
            OnTimer(this);
    } catch (...) {
        // Caught here so that an exception neither escapes into the Qt event loop nor skips the
        // Free below.
        ReportException(std::current_exception());
    }
    Free();
}

TXStartComponentTimer::TXStartComponentTimer(host::Component* owner) : TXStartTimer(owner) {
    OnTimer = host::NotifyEvent(this, &TXStartComponentTimer::timer);
}

void TXIntCommandTimer::Fire() {
    if (Handler)
        Handler(nullptr, Monitor, Hit, HitName, Command, Args);
}

TXStartTimer* StartTimer(int interval, host::NotifyEvent onTimer, host::Component* target) {
    auto* timer = Construct<TXStartTimer>(host::Application::Instance());
    timer->SetInterval(interval);
    timer->OnTimer = onTimer;
    timer->BindTarget(target);
    timer->SetEnabled(true);
    return timer;
}

TXIntCommandTimer* StartCommandTimer(int interval, int32_t monitor, TXHitType hit,
                                     const QString& hitName, int32_t command, const QString& args,
                                     TXIntCommandEvent handler, host::Component* target) {
    auto* timer = Construct<TXIntCommandTimer>(host::Application::Instance());
    timer->SetInterval(interval);
    timer->Handler = handler;
    timer->Monitor = monitor;
    timer->Hit = hit;
    timer->HitName = hitName;
    timer->Command = command;
    timer->Args = args;
    timer->BindTarget(target);
    timer->SetEnabled(true);
    return timer;
}

void PostGearIntCommand(TXGear* gear, host::Object* /*sender*/, int32_t monitor, TXHitType hit,
                        const QString& hitName, int32_t command, const QString& args) {
    StartCommandTimer(20, monitor, hit, hitName, command, args,
                      TXIntCommandEvent(gear, &TXGear::DoIntCommand), gear);
    // The handler is handed over now, so reassigning OnIntCommand during the 50 ms does not change
    // which one runs.
    if (gear->OnIntCommand)
        StartCommandTimer(50, monitor, hit, hitName, command, args, gear->OnIntCommand, gear);
}

} // namespace XCore::XEngine
