/*
 * Gives an object the observable interface without a subscription list of its own. Each call asks
 * Delegate() again and passes the arguments on unchanged, so subscriptions, keepers and deliveries
 * belong to the observable behind it. If a derived class starts to return another delegate,
 * earlier subscriptions stay with the previous one.
 */
#pragma once
// An object that answers the observable interface by handing every call to an observable
// it holds (a control's skin, a form's skin); it is not counted itself.
#include "core/messaging/observable_interfaces.h"

namespace XCore {

class TXDelegatedObservable : public virtual IXObservable {
public:
    // The constant -1 means that taking a reference does not prolong this object's life; whoever
    // owns it must keep it alive while references are in use.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    void AddNamedObserver(const QString& name, const host::MetaClass& aspectClass,
                          TXNotifyEvent callback) override {
        // The result of Delegate() is used unchecked, here and in the other forwards, so it has to
        // be valid for as long as calls can arrive.
        Delegate()->AddNamedObserver(name, aspectClass, callback);
    }
    void AddObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) override {
        Delegate()->AddObserver(aspectClass, callback);
    }
    void AddObserverForAll(TXNotifyEvent callback) override {
        Delegate()->AddObserverForAll(callback);
    }
    Ref<IXObserverKeeper> AddKeptNamedObserver(const QString& name,
                                               const host::MetaClass& aspectClass,
                                               TXNotifyEvent callback,
                                               TXObservableGoneEvent onGone) override {
        // The keeper comes from the delegate and is not tied to this object.
        return Delegate()->AddKeptNamedObserver(name, aspectClass, callback, onGone);
    }
    Ref<IXObserverKeeper> AddKeptObserver(const host::MetaClass& aspectClass,
                                          TXNotifyEvent callback,
                                          TXObservableGoneEvent onGone) override {
        return Delegate()->AddKeptObserver(aspectClass, callback, onGone);
    }
    Ref<IXObserverKeeper> AddKeptObserverForAll(TXNotifyEvent callback,
                                                TXObservableGoneEvent onGone) override {
        return Delegate()->AddKeptObserverForAll(callback, onGone);
    }
    void RemoveObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) override {
        Delegate()->RemoveObserver(aspectClass, callback);
    }
    void RemoveCallback(TXNotifyEvent callback) override { Delegate()->RemoveCallback(callback); }
    void RemoveObserversOf(const host::Object* obj) override { Delegate()->RemoveObserversOf(obj); }
    void RemoveObserversOfIntf(IInterface* intf) override {
        Delegate()->RemoveObserversOfIntf(intf);
    }
    void RemoveKeeper(IXObserverKeeper* keeper) override { Delegate()->RemoveKeeper(keeper); }
    void NotifyObservers(const Ref<IXNotification>& notification) override {
        Delegate()->NotifyObservers(notification);
    }
    void SendNotification(const Ref<IXNotification>& notification) override {
        Delegate()->SendNotification(notification);
    }
    void PostNotification(const Ref<IXNotification>& notification) override {
        Delegate()->PostNotification(notification);
    }
    // Observers get the delegate's object here, not this one.
    host::Object* GetObservedObject() override { return Delegate()->GetObservedObject(); }

protected:
    // Protected, so outside code cannot delete through a pointer to this class. Forwarded calls
    // must have ended by now, as the derived Delegate() is already gone.
    ~TXDelegatedObservable() = default;
    // The observable that answers; never nullptr while the object lives.
    virtual IXObservable* Delegate() const = 0;
};

} // namespace XCore
