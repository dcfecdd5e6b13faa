/*
 * Passes commands and window messages on to handlers. A text command is handed on within the call,
 * while a numbered one goes through timers, first to the component's own handler and then to the
 * event. TXHandleComponent adds a message receiver bound to receive, which calls the virtual
 * WndProc, so a derived class need only override that.
 */
#include "setup/base/command_components.h"

namespace XInstall {

X_DEFINE_CLASS(TXCommandComponent)
X_DEFINE_CLASS(TXHandleComponent)

void TXCommandComponent::DoCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                                   const QString& hitName, const QString& command,
                                   const QString& args) {
    if (OnCommand)
        OnCommand(sender, monitor, hit, hitName, command, args);
}

void TXCommandComponent::PostIntCommand(int32_t monitor, TXHitType hit, const QString& hitName,
                                        int32_t command, const QString& args) {
    // DoIntCommand is virtual, so the call through this member pointer reaches a derived class's
    // override.
    XCore::XEngine::StartCommandTimer(20, monitor, hit, hitName, command, args,
                                      TXIntCommandEvent(this, &TXCommandComponent::DoIntCommand),
                                      this);
    if (OnIntCommand)
        XCore::XEngine::StartCommandTimer(50, monitor, hit, hitName, command, args, OnIntCommand,
                                          this);
}

TXHandleComponent::TXHandleComponent(host::Component* owner)
    : TXCommandComponent(owner),
      handle_(std::make_unique<host::MessageWindow>(
          host::MessageWindow::WindowMethod(this, &TXHandleComponent::receive))) {}

TXHandleComponent::~TXHandleComponent() = default;

} // namespace XInstall
