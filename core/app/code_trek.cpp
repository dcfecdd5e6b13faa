/*
 * Collects trace lines in one process-wide object that lives between the start-up and shut-down
 * calls; its monitor guards the list.
 */
#include "core/app/code_trek.h"

#include "core/base/singleton.h"

namespace XCore {

X_DEFINE_CLASS(TXCodeTrek)

namespace {

TXSingleton<TXCodeTrek> instance;

} // namespace

std::atomic<bool>& CodeTrekSwitch() {
    static std::atomic<bool> on{false};
    return on;
}

void TXCodeTrek::Clear() {
    host::MonitorGuard guard(*this);
    lines_.clear();
}

void TXCodeTrek::Add(const QString& line) {
    // Checked before the monitor is taken, so a disabled trace costs no locking.
    if (!CodeTrekSwitch().load(std::memory_order_relaxed))
        return;
    host::MonitorGuard guard(*this);
    lines_.append(line);
}

QStringList TXCodeTrek::Lines() const {
    host::MonitorGuard guard(*this);
    return lines_;
}

TXCodeTrek* CodeTrek() {
    return instance.Get();
}

void StartupCodeTrek() {
    instance.Startup();
}

void ShutdownCodeTrek() {
    instance.Shutdown();
}

} // namespace XCore
