/*
 * Keeps a list of subscriptions and calls the matching ones for each notification, directly or
 * through an engine. The list is shared and locked by its Monitor, and Depth counts the deliveries
 * running over it. While Depth is above zero, removals just flag entries, and the outermost
 * delivery purges them, so indexes stay valid even if callbacks unsubscribe, notify again or
 * destroy the observable. Destruction first leaves the engine, then detaches the list, and finally
 * tells the keepers.
 */
#include "core/messaging/observable.h"

#include "core/engine/engine_interfaces.h"
#include "core/messaging/observer_keeper.h"
#include "core/messaging/thread_rule.h"
#include "host/component.h"

#include <vector>

namespace XCore {

X_DEFINE_CLASS(TXObservable)
X_DEFINE_CLASS(TXContainedObservable)

int CompareObserverData(const TXObserverData& a, const TXObserverData& b) {
    // Tests equality and gives no order: 1 just means different, so it does not suit sorting.
    const bool equal = a.AspectClass == b.AspectClass && a.Callback == b.Callback &&
                       a.Keeper == b.Keeper && a.Name == b.Name;
    return equal ? 0 : 1;
}

namespace {

const host::MetaClass& deletedClass() {
    return TXDeletedObserverAspect::StaticClass();
}

// Whether a subscription entry receives a notification of aspect class K named Name.
bool matches(const TXObserverData& e, const host::MetaClass& k, const QString& name) {
    if (e.AspectClass == &k)
        return true;
    // A flagged entry fails here, because no aspect class inherits from the deleted class.
    return k.InheritsFrom(e.AspectClass) && (e.Name.isEmpty() || e.Name == name);
}

int indexOfSubscription(const TXObserverDataList& list, const host::MetaClass& aspectClass,
                        const TXNotifyEvent& callback) {
    for (int i = 0; i < list.Count(); ++i) {
        const TXObserverData* e = list.PItems(i);
        // Name and keeper are not compared, so a callback has at most one live entry per aspect
        // class.
        if (e->AspectClass == &aspectClass && e->Callback == callback)
            return i;
    }
    return -1;
}

void purgeDeleted(TXObserverDataList& list) {
    // Runs backwards so that a deletion does not shift entries still to be visited.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.PItems(i)->AspectClass == &deletedClass())
            list.Delete(i);
    list.PurgePending = false;
}

// Deletes the entry at once when no delivery runs, else flags it for the purge.
void dropEntry(TXObserverDataList& list, int index) {
    if (list.Depth == 0) {
        list.Delete(index);
    } else {
        // Deleting now would shift the indexes under the running loop, so the entry stays in place
        // and merely stops matching.
        list.PItems(index)->AspectClass = &deletedClass();
        list.PurgePending = true;
    }
}

bool callbackBelongsTo(const TXNotifyEvent& callback, const host::Object* obj) {
    const void* data = callback.Data();
    // With multiple inheritance the callback may hold the address of the whole object, which can
    // differ from its host::Object part; the dynamic_cast yields that address. A callback without
    // data belongs to no object.
    return data && (data == obj || data == dynamic_cast<const void*>(obj));
}

} // namespace

void TXObservable::Initialize() {
    TXManagedObject::Initialize();
    // Before this call and after DestroyParts there is no list, and the methods that need one
    // return without effect.
    list_ = std::make_shared<TXObserverDataList>();
}

int TXObservable::ObserverCount() const {
    if (!list_)
        return 0;
    std::lock_guard lock(list_->Monitor);
    return list_->Count();
}

void TXObservable::AddNamedObserver(const QString& name, const host::MetaClass& aspectClass,
                                    TXNotifyEvent callback) {
    if (!list_)
        return;
    std::lock_guard lock(list_->Monitor);
    if (indexOfSubscription(*list_, aspectClass, callback) < 0)
        list_->Add(TXObserverData{&aspectClass, callback, nullptr, name});
}

void TXObservable::AddObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) {
    AddNamedObserver(QString(), aspectClass, callback);
}

void TXObservable::AddObserverForAll(TXNotifyEvent callback) {
    // The root class together with an empty name lets notifications of any aspect through.
    AddNamedObserver(QString(), host::Object::StaticClass(), callback);
}

Ref<IXObserverKeeper> TXObservable::addKept(const QString& name, const host::MetaClass& aspectClass,
                                            TXNotifyEvent callback, TXObservableGoneEvent onGone) {
    if (!list_)
        return nullptr;
    Ref<IXObserverKeeper> keeper(
        Construct<TXObserverKeeper>(static_cast<IXObservable*>(this), onGone));
    std::lock_guard lock(list_->Monitor);
    const int existing = indexOfSubscription(*list_, aspectClass, callback);
    // A repeated kept subscription shares the keeper of the existing entry, and the one just built
    // is dropped.
    if (existing >= 0)
        return Ref<IXObserverKeeper>(list_->PItems(existing)->Keeper);
    list_->Add(TXObserverData{&aspectClass, callback, keeper.get(), name});
    return keeper;
}

Ref<IXObserverKeeper> TXObservable::AddKeptNamedObserver(const QString& name,
                                                         const host::MetaClass& aspectClass,
                                                         TXNotifyEvent callback,
                                                         TXObservableGoneEvent onGone) {
    return addKept(name, aspectClass, callback, onGone);
}

Ref<IXObserverKeeper> TXObservable::AddKeptObserver(const host::MetaClass& aspectClass,
                                                    TXNotifyEvent callback,
                                                    TXObservableGoneEvent onGone) {
    return addKept(QString(), aspectClass, callback, onGone);
}

Ref<IXObserverKeeper> TXObservable::AddKeptObserverForAll(TXNotifyEvent callback,
                                                          TXObservableGoneEvent onGone) {
    return addKept(QString(), host::Object::StaticClass(), callback, onGone);
}

void TXObservable::RemoveObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) {
    if (!list_)
        return;
    std::lock_guard lock(list_->Monitor);
    const int i = indexOfSubscription(*list_, aspectClass, callback);
    if (i >= 0)
        dropEntry(*list_, i);
}

template <typename Pred> void TXObservable::removeWhere(Pred matchesEntry) {
    if (!list_)
        return;
    std::lock_guard lock(list_->Monitor);
    for (int i = list_->Count() - 1; i >= 0; --i) {
        const TXObserverData* e = list_->PItems(i);
        // Flagged entries are skipped, as they already wait for the purge.
        if (e->AspectClass != &deletedClass() && matchesEntry(*e))
            dropEntry(*list_, i);
    }
}

void TXObservable::RemoveCallback(TXNotifyEvent callback) {
    removeWhere([&](const TXObserverData& e) { return e.Callback == callback; });
}

void TXObservable::RemoveObserversOf(const host::Object* obj) {
    if (!obj)
        return;
    removeWhere([&](const TXObserverData& e) { return callbackBelongsTo(e.Callback, obj); });
}

void TXObservable::RemoveObserversOfIntf(IInterface* intf) {
    // An interface that is not implemented by a host::Object removes nothing.
    if (auto* obj = dynamic_cast<host::Object*>(intf))
        RemoveObserversOf(obj);
}

void TXObservable::RemoveKeeper(IXObserverKeeper* keeper) {
    if (!keeper)
        return;
    removeWhere([&](const TXObserverData& e) { return e.Keeper == keeper; });
}

void TXObservable::NotifyObservers(const Ref<IXNotification>& notification) {
    // The local reference keeps the list alive should a callback destroy this observable.
    std::shared_ptr<TXObserverDataList> list = list_;
    if (!list || !notification)
        return;
    // The thread rule is checked just when an engine is bound.
    if (Engine())
        CheckThreadRule(*this, notification->GetAspect());
    const host::MetaClass& aspectClass = notification->GetAspect()->ClassType();
    const QString name = notification->GetName();

    std::lock_guard lock(list->Monitor);
    // Lowers Depth even when a callback throws; otherwise removals would go on being flagged and
    // not deleted. It is declared after the lock, so it runs while the lock is still held.
    struct DepthGuard {
        TXObserverDataList& list;
        ~DepthGuard() { --list.Depth; }
    } depth{*list};
    ++list->Depth;
    // The count is fixed before the loop, so a subscription added by a callback at the end of the
    // list waits for the next notification.
    const int count = list->Count();
    for (int i = 0; i < count && i < list->Count(); ++i) {
        const TXObserverData* e = list->PItems(i);
        if (!matches(*e, aspectClass, name))
            continue;
        // A copy: a callback that subscribes may move the entries.
        const TXNotifyEvent callback = e->Callback;
        // Runs with the Monitor held, so another thread that subscribes or removes waits until the
        // delivery ends.
        callback(notification.get());
    }
    // Depth still includes this delivery. If a callback notifies again, the inner call sees 2 and
    // leaves the flagged entries alone; the outer one sees 1 and purges them.
    if (list->PurgePending && list->Depth == 1)
        purgeDeleted(*list);
}

void TXObservable::SendNotification(const Ref<IXNotification>& notification) {
    if (IXEngine* engine = Engine())
        engine->SendMessage(this, notification);
    else
        NotifyObservers(notification);
}

void TXObservable::PostNotification(const Ref<IXNotification>& notification) {
    // Without an engine there is no queue, so the callbacks run before this method returns.
    if (IXEngine* engine = Engine())
        engine->PostMessage(this, notification);
    else
        NotifyObservers(notification);
}

void TXObservable::SetEngine(IXEngine* engine) {
    IXEngine* current = Engine();
    if (current == engine)
        return;
    // Messages queued for this object are removed before it lets go of the engine, so none can be
    // delivered to it later. An engine that is its own observable skips this step.
    if (current && static_cast<IXObservable*>(current) != static_cast<IXObservable*>(this))
        current->RemoveMessages(this);
    BindEngine(engine);
}

void TXObservable::BeforeDestruction() {
    TXManagedObject::BeforeDestruction();
    DestroyParts();
}

void TXObservable::DestroyParts() {
    // Leaving the engine comes first, while the object is still whole. Moving the list out then
    // makes a subscription attempted from an OnGone handler a no-op.
    SetEngine(nullptr);
    std::shared_ptr<TXObserverDataList> list = std::move(list_);
    if (!list)
        return;
    // Held while their OnGone runs: one keeper's OnGone may release another keeper.
    std::vector<Ref<IXObserverKeeper>> keepers;
    {
        std::lock_guard lock(list->Monitor);
        for (int i = list->Count() - 1; i >= 0; --i)
            if (IXObserverKeeper* k = list->PItems(i)->Keeper)
                keepers.emplace_back(k);
        // With no delivery running the entries can go at once.
        if (list->Depth == 0) {
            list->Clear();
        } else {
            // A delivery of this observable is still running further up the stack: it
            // must not call anyone on behalf of an observable that is gone.
            for (int i = 0; i < list->Count(); ++i)
                list->PItems(i)->AspectClass = &deletedClass();
            // The running delivery holds its own reference to the list and purges it when it
            // finishes.
            list->PurgePending = true;
        }
    }
    // Called after the lock is released and the entries are cleared or flagged, starting with the
    // newest subscription.
    for (const Ref<IXObserverKeeper>& k : keepers)
        k->ObservableDestroyed();
}

host::Object* TXContainedObservable::GetObservedObject() {
    return owner_;
}

} // namespace XCore
