#pragma once
// The two notices of a dialog component: that it is being destroyed (to its own subscribers),
// and its subscription to the hiding of its form.
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "core/messaging/observable_interfaces.h"

namespace XLoom {

// Aspect (owned from here on) in a notification whose sender is Component.
host::Ref<XCore::IXNotification> NotifyDestroying(host::Object* component,
                                                  XCore::TXDestroyingAspect* aspect);

// Subscribes Handler at Observable for the hidden aspect; the subscription lasts while the
// returned token is held. OnGone runs when the observable goes first.
host::Ref<XCore::IXObserverKeeper> SubscribeHiddenAspect(XCore::IXObservable* observable,
                                                         XCore::TXNotifyEvent handler,
                                                         XCore::TXObservableGoneEvent onGone);

} // namespace XLoom
