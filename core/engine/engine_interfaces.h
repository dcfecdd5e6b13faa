/*
 * Abstract contracts by which commands reach gears and engines. A gear runs a command directly or
 * hands it to its engine as a message with itself as target. An engine is itself a gear, so it is
 * started, named and targeted like the ones it holds. The bases are virtual, so a class that
 * reaches IXMessage or IXObservable by several paths has one copy of it.
 */
#pragma once
// The interfaces of commands, gears and engines.
#include "core/base/lists.h"
#include "core/messaging/observable_interfaces.h"
#include "host/message_window.h"

namespace XCore {

// The private window message that makes an engine drain its queue.
constexpr uint32_t WM_XENGINE_QUEUE = host::WM_APP + 200;

class IXCommand : public virtual IXMessage {
public:
    virtual bool CanExecute() = 0;
    virtual void Execute() = 0;
};

class IXGearable : public virtual IXObservable {
public:
    virtual void ExecuteCommand(const Ref<IXCommand>& command) = 0;
    virtual void PostCommand(const Ref<IXCommand>& command) = 0;
    virtual void SendCommand(const Ref<IXCommand>& command) = 0;
};

class IXGear : public virtual IXGearable {
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual QString GetName() const = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
};

using TXGearList = TXList<Ref<IXGear>>;

class IXEngine : public virtual IXGear {
public:
    // Must run before a target is destroyed: queued pairs hold it as a raw pointer.
    virtual void RemoveMessages(const host::Object* target) = 0;
    virtual void SendMessage(host::Object* target, const Ref<IXMessage>& msg) = 0;
    virtual void PostMessage(host::Object* target, const Ref<IXMessage>& msg) = 0;
    virtual Ref<IXGear> FindGear(const QString& name) = 0;
    virtual TXGearList& GetGears() = 0;
};

// The provider of an engine's hidden window.
class IXHandle : public virtual IInterface {
public:
    virtual host::MessageWindow* GetHandle() const = 0;
};

} // namespace XCore
