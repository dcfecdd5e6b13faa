#include "core/messaging/observer_keeper.h"

namespace XCore {

X_DEFINE_CLASS(TXObserverKeeper)

void TXObserverKeeper::ObservableDestroyed() {
    // Forget the observable first: OnGone may release this keeper.
    IXObservable* observable = observable_;
    observable_ = nullptr;
    if (observable && onGone_)
        onGone_(observable->GetObservedObject());
}

void TXObserverKeeper::BeforeDestruction() {
    TXManagedObject::BeforeDestruction();
    if (IXObservable* o = observable_) {
        observable_ = nullptr;
        o->RemoveKeeper(this);
    }
}

} // namespace XCore
