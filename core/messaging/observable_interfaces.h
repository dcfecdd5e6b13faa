/*
 * Sets the contract between an observable and its subscribers. A subscriber passes a method as its
 * callback, with an aspect class and a name to narrow what it gets, and withdraws it through one
 * of the Remove methods. A kept subscription also yields a counted token, and either side may go
 * first: the token's end leads to RemoveKeeper, the observable's end to ObservableDestroyed.
 */
#pragma once
// The observable's interface, its callbacks and the subscription token.
#include "core/messaging/notification.h"
#include "host/meta_class.h"
#include "host/method.h"

namespace XCore {

class IXEngine;

// A subscriber's method that receives a notification.
using TXNotifyEvent = host::Method<void(IXNotification*)>;
// Called with the observed object when an observable goes away under a kept subscription.
using TXObservableGoneEvent = host::Method<void(host::Object*)>;

class IXObserverKeeper : public virtual IInterface {
public:
    // A keeper has to drop its pointer to the observable here, or its own end would call
    // RemoveKeeper on an object already gone.
    virtual void ObservableDestroyed() = 0;
};

class IXObservable : public virtual IInterface {
public:
    virtual void AddNamedObserver(const QString& name, const host::MetaClass& aspectClass,
                                  TXNotifyEvent callback) = 0;
    virtual void AddObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) = 0;
    virtual void AddObserverForAll(TXNotifyEvent callback) = 0;
    // The caller must hold the returned reference: dropping the last one ends the subscription.
    virtual Ref<IXObserverKeeper> AddKeptNamedObserver(const QString& name,
                                                       const host::MetaClass& aspectClass,
                                                       TXNotifyEvent callback,
                                                       TXObservableGoneEvent onGone) = 0;
    virtual Ref<IXObserverKeeper> AddKeptObserver(const host::MetaClass& aspectClass,
                                                  TXNotifyEvent callback,
                                                  TXObservableGoneEvent onGone) = 0;
    virtual Ref<IXObserverKeeper> AddKeptObserverForAll(TXNotifyEvent callback,
                                                        TXObservableGoneEvent onGone) = 0;
    virtual void RemoveObserver(const host::MetaClass& aspectClass, TXNotifyEvent callback) = 0;
    virtual void RemoveCallback(TXNotifyEvent callback) = 0;
    virtual void RemoveObserversOf(const host::Object* obj) = 0;
    virtual void RemoveObserversOfIntf(IInterface* intf) = 0;
    virtual void RemoveKeeper(IXObserverKeeper* keeper) = 0;
    virtual void NotifyObservers(const Ref<IXNotification>& notification) = 0;
    virtual void SendNotification(const Ref<IXNotification>& notification) = 0;
    virtual void PostNotification(const Ref<IXNotification>& notification) = 0;
    // The answer may be another object than the observable, so a subscriber cannot assume that it
    // implements IXObservable.
    virtual host::Object* GetObservedObject() = 0;
};

} // namespace XCore
