/*
 * Gives a command two routes: run here, or through the engine's queue with this gear as target,
 * whose dispatch comes back to ExecuteCommand.
 */
#include "core/engine/gear.h"

#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(TXCustomGear)
X_DEFINE_CLASS(TXGear)

namespace {

IXEngine* requireEngine(IXEngine* engine) {
    if (!engine)
        throw host::EInvalidOperation(QStringLiteral("The gear has no engine"));
    return engine;
}

} // namespace

void TXCustomGear::ExecuteCommand(const Ref<IXCommand>& command) {
    // A null command or a refusal is dropped silently; the caller gets no sign of it.
    if (command && command->CanExecute())
        command->Execute();
}

void TXCustomGear::PostCommand(const Ref<IXCommand>& command) {
    requireEngine(Engine())->PostMessage(this, command);
}

void TXCustomGear::SendCommand(const Ref<IXCommand>& command) {
    requireEngine(Engine())->SendMessage(this, command);
}

void TXCustomGear::SetEnabled(bool value) {
    enabled_ = value;
}

} // namespace XCore
