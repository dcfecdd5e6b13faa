#pragma once
// Commands: named messages that a gear executes, at once or through its engine's queue.
#include "core/base/persistent.h"
#include "core/engine/engine_interfaces.h"

namespace XCore {

// The named base of commands.
class TXCommandNotification : public TXNamedPersistent {
    X_OBJECT(TXCommandNotification, TXNamedPersistent)
protected:
    explicit TXCommandNotification(uint8_t mode = 0) : TXNamedPersistent(mode) {}
};

class TXCommand : public TXCommandNotification, public virtual IXCommand {
    X_OBJECT(TXCommand, TXCommandNotification)
public:
    bool CanExecute() override { return true; }
    void Execute() override {}

protected:
    // Mode 1 for a command that travels as IXCommand and frees itself with its last
    // reference; mode 0 for one its owner frees.
    explicit TXCommand(uint8_t mode = 0) : TXCommandNotification(mode) {}
};

} // namespace XCore
