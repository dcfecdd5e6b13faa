#pragma once
// Observables: subscriptions by aspect class, optional name and callback, and delivery of
// notifications to the subscriptions that match them, at once or through an engine.
#include "core/base/lite_list.h"
#include "core/messaging/observable_interfaces.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace host {
class Component;
}

namespace XCore {

struct TXObserverData {
    const host::MetaClass* AspectClass = nullptr;
    TXNotifyEvent Callback;
    IXObserverKeeper* Keeper = nullptr; // not counted
    QString Name;                       // empty: any name
};

// Equal when class, callback (code and object), keeper and name are all equal.
int CompareObserverData(const TXObserverData& a, const TXObserverData& b);

// The subscriptions of one observable, in subscription order. A delivery may be running
// (Depth > 0): removals then only flag entries, which the outermost delivery purges.
class TXObserverDataList : public TXLiteList<TXObserverData> {
public:
    TXObserverDataList() : TXLiteList<TXObserverData>(CompareObserverData) {}
    std::recursive_mutex Monitor;
    int32_t Depth = 0;
    bool PurgePending = false;
};

class TXObservable : public TXManagedObject, public virtual IXObservable {
    X_OBJECT(TXObservable, TXManagedObject)
public:
    void AddNamedObserver(const QString& name, const host::MetaClass& aspectClass,
                          TXNotifyEvent callback) override;
    void AddObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) override;
    void AddObserverForAll(TXNotifyEvent callback) override;
    Ref<IXObserverKeeper> AddKeptNamedObserver(const QString& name,
                                               const host::MetaClass& aspectClass,
                                               TXNotifyEvent callback,
                                               TXObservableGoneEvent onGone) override;
    Ref<IXObserverKeeper> AddKeptObserver(const host::MetaClass& aspectClass,
                                          TXNotifyEvent callback,
                                          TXObservableGoneEvent onGone) override;
    Ref<IXObserverKeeper> AddKeptObserverForAll(TXNotifyEvent callback,
                                                TXObservableGoneEvent onGone) override;
    void RemoveObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) override;
    void RemoveCallback(TXNotifyEvent callback) override;
    void RemoveObserversOf(const host::Object* obj) override;
    void RemoveObserversOfIntf(IInterface* intf) override;
    void RemoveKeeper(IXObserverKeeper* keeper) override;
    void NotifyObservers(const Ref<IXNotification>& notification) override;
    void SendNotification(const Ref<IXNotification>& notification) override;
    void PostNotification(const Ref<IXNotification>& notification) override;
    host::Object* GetObservedObject() override { return this; }

    // Binds the observable to Engine (nil allowed); messages still queued for it at the old
    // engine are dropped.
    virtual void SetEngine(IXEngine* engine);
    IXEngine* Engine() const { return engine_.load(std::memory_order_acquire); }
    // The number of subscriptions, flagged ones included.
    int ObserverCount() const;

protected:
    explicit TXObservable(IXEngine* engine = nullptr, uint8_t mode = 0)
        : TXManagedObject(mode), engine_(engine) {}
    void Initialize() override;
    // Refuses while counted references remain, then releases the object's parts.
    void BeforeDestruction() override;
    // Releases what the object holds, in destruction order; descendants free their own parts
    // first, then call the inherited step.
    virtual void DestroyParts();
    // Binds the engine without dropping queued messages (an engine is its own engine).
    void BindEngine(IXEngine* engine) { engine_.store(engine, std::memory_order_release); }

private:
    Ref<IXObserverKeeper> addKept(const QString& name, const host::MetaClass& aspectClass,
                                  TXNotifyEvent callback, TXObservableGoneEvent onGone);
    template <typename Pred> void removeWhere(Pred matches);

    std::atomic<IXEngine*> engine_;
    // Shared with running deliveries, so that an observable destroyed from one of its own
    // callbacks leaves the list valid until the delivery ends.
    std::shared_ptr<TXObserverDataList> list_;
};

// The observable part of an object that is not an observable itself; subscribers see the
// owner as the source.
class TXContainedObservable : public TXObservable {
    X_OBJECT(TXContainedObservable, TXObservable)
public:
    host::Object* GetObservedObject() override;
    host::Component* Owner() const { return owner_; }

protected:
    TXContainedObservable(IXEngine* engine, host::Component* owner)
        : TXObservable(engine), owner_(owner) {}

private:
    host::Component* owner_;
};

} // namespace XCore
