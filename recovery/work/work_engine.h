#pragma once
// What the worker gear asks of the engine it works in: where cancel requests come from,
// which found-file collection and which wanted types to use, and whether to give up on a
// device that hangs. The recovery engine answers it; a gear without one runs with no
// wanted types and never asks.
#include "core/messaging/observable_interfaces.h"

#include <QStringList>

namespace XQV {

class TXQVFileCollection;

class IXQVWorkEngine {
public:
    // The observable whose TXActionCancelAspect notifications cancel the running operation.
    virtual XCore::IXObservable* GetCancelSource() = 0;
    // The collection the operations fill and restore from.
    virtual TXQVFileCollection* GetFoundFiles() = 0;
    // The lower-case extensions the next operation keeps.
    virtual QStringList GetWantedFileTypes() = 0;
    // Asks, on the main thread, whether to give up on a device that took more than three
    // seconds to answer a read; True means stop and quit. False when there is no one to ask.
    virtual bool AskSlowDevice() = 0;
    // Ends the program after the user chose to give up on a hanging device.
    virtual void EndApplication() = 0;

protected:
    ~IXQVWorkEngine() = default;
};

} // namespace XQV
