#pragma once
// The base of the work commands: a command makes the thread of one long operation and hands
// it to the worker gear, which starts it unless another thread is running.
#include "core/engine/command.h"

namespace XQV {

class TXQVWorkerGear;
class TXCustomQVThread;

class TXQVWorkCommand : public XCore::TXCommand {
    X_OBJECT(TXQVWorkCommand, XCore::TXCommand)
public:
    TXQVWorkerGear* Gear = nullptr;
    // Copies the wanted types into the gear's data, makes the thread and starts it.
    void Execute() override;
    // Whether the gear watches the operation's reads for a hanging device.
    virtual bool WatchesForSlowDevice() const { return false; }

protected:
    explicit TXQVWorkCommand(TXQVWorkerGear* gear = nullptr) : XCore::TXCommand(1), Gear(gear) {}
    virtual TXCustomQVThread* CreateThread() { return nullptr; }
};

} // namespace XQV
