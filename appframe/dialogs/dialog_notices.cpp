/*
 * Wraps the messaging calls with which a dialog announces its own end and follows the hiding of
 * its form.
 */
#include "appframe/dialogs/dialog_notices.h"

namespace XLoom {

host::Ref<XCore::IXNotification> NotifyDestroying(host::Object* component,
                                                  XCore::TXDestroyingAspect* aspect) {
    return XCore::CreateNotification(aspect, component);
}

host::Ref<XCore::IXObserverKeeper> SubscribeHiddenAspect(XCore::IXObservable* observable,
                                                         XCore::TXNotifyEvent handler,
                                                         XCore::TXObservableGoneEvent onGone) {
    // Without an observable the caller gets an empty token and no notice will come.
    if (!observable)
        return {};
    return observable->AddKeptObserver(XCore::TXHiddenAspect::StaticClass(), handler, onGone);
}

} // namespace XLoom
