#pragma once
// Components that take commands: a text command runs at once (OnCommand), a numbered command
// posted for later runs the component's own handler after 20 ms and, when OnIntCommand is
// set at the time of posting, that event after 50 ms. Both run once on the main thread with
// Sender nil, and neither once the component is gone. The one-shot timers are the
// framework's (TXStartTimer frees itself after firing; TXIntCommandTimer carries the call).
//
// The handle component owns a hidden receiver of window messages. On Linux that is a plain
// object on the main thread, not a window: there is no taskbar entry or window style to set.
#include "core/base/component.h"
#include "core/base/hit_type.h"
#include "core/components/gear.h"
#include "core/components/start_timers.h"
#include "host/message_window.h"

#include <memory>

namespace XInstall {

using XCore::TXHitType;
using XCore::XEngine::TXCommandEvent;
using XCore::XEngine::TXIntCommandEvent;
using XCore::XEngine::TXIntCommandTimer;
using XCore::XEngine::TXStartTimer;

class TXCommandComponent : public XCore::TXComponent {
    X_OBJECT(TXCommandComponent, XCore::TXComponent)
public:
    explicit TXCommandComponent(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    // A text command: OnCommand when it is set.
    virtual void DoCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                           const QString& hitName, const QString& command, const QString& args);
    // The component's own handler of numbered commands; nothing happens in this class.
    virtual void DoIntCommand(host::Object* /*sender*/, int32_t /*monitor*/, TXHitType /*hit*/,
                              const QString& /*hitName*/, int32_t /*command*/,
                              const QString& /*args*/) {}
    // Runs the numbered command later (see above).
    void PostIntCommand(int32_t monitor, TXHitType hit, const QString& hitName, int32_t command,
                        const QString& args);

    TXCommandEvent OnCommand;
    TXIntCommandEvent OnIntCommand;
};

class TXHandleComponent : public TXCommandComponent {
    X_OBJECT(TXHandleComponent, TXCommandComponent)
public:
    explicit TXHandleComponent(host::Component* owner = nullptr);
    ~TXHandleComponent() override;

    // The hidden receiver; messages posted or sent to it reach WndProc.
    host::MessageWindow* Handle() const { return handle_.get(); }

protected:
    // Handles a message sent or posted to the receiver; leaves Result 0 in this class.
    virtual void WndProc(host::WindowMessage& /*message*/) {}

private:
    void receive(host::WindowMessage& message) { WndProc(message); }

    std::unique_ptr<host::MessageWindow> handle_;
};

} // namespace XInstall
