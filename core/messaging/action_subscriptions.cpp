/*
 * Subscribes a callback to action aspects by asking the observable for a kept subscription with an
 * empty gone event.
 */
#include "core/messaging/action_subscriptions.h"

#include "core/messaging/aspects.h"

namespace XCore {

bool SubscribeActionAspect(IXObservable* observable, TXNotifyEvent callback,
                           Ref<IXObserverKeeper>& keeper) {
    return SubscribeNamedActionAspect(observable, QString(), callback, keeper);
}

bool SubscribeNamedActionAspect(IXObservable* observable, const QString& name,
                                TXNotifyEvent callback, Ref<IXObserverKeeper>& keeper) {
    // Emptied before the check, so a failed call does not leave the caller with an earlier keeper.
    keeper = nullptr;
    if (!observable)
        return false;
    keeper = observable->AddKeptNamedObserver(name, TXActionAspect::StaticClass(), callback,
                                              TXObservableGoneEvent());
    return true;
}

} // namespace XCore
