#pragma once
// The token of a kept subscription: the subscription lasts while the token is held, and the
// token learns (OnGone) when the observable goes first.
#include "core/messaging/observable_interfaces.h"

namespace XCore {

class TXObserverKeeper : public TXManagedObject, public virtual IXObserverKeeper {
    X_OBJECT(TXObserverKeeper, TXManagedObject)
public:
    void ObservableDestroyed() override;
    IXObservable* Observable() const { return observable_; }

protected:
    TXObserverKeeper(IXObservable* observable, TXObservableGoneEvent onGone)
        : TXManagedObject(2), observable_(observable), onGone_(onGone) {}
    // The last reference is gone: end the subscription when the observable still exists.
    void BeforeDestruction() override;

private:
    IXObservable* observable_; // not counted
    TXObservableGoneEvent onGone_;
};

} // namespace XCore
