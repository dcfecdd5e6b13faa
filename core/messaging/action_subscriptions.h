#pragma once
// Shortcuts for subscribing to action notifications under a keeper.
#include "core/messaging/observable_interfaces.h"

namespace XCore {

// Subscribes Callback to the observable's TXActionAspect notifications of any name; Keeper
// holds the subscription. False (Keeper emptied) without an observable.
bool SubscribeActionAspect(IXObservable* observable, TXNotifyEvent callback,
                           Ref<IXObserverKeeper>& keeper);
// The same for the notifications of that name only.
bool SubscribeNamedActionAspect(IXObservable* observable, const QString& name,
                                TXNotifyEvent callback, Ref<IXObserverKeeper>& keeper);

} // namespace XCore
