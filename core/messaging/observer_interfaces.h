#pragma once
// How an object joins the message engine as a receiver: it takes notifications handed to it
// (IXNotifiable) and subscribes itself at an observable on request (IXObserver).
#include "core/messaging/observable_interfaces.h"

namespace XCore {

class IXNotifiable : public virtual IInterface {
public:
    virtual void Notify(IXNotification* notification) = 0;
};

class IXObserver : public virtual IInterface {
public:
    // Subscribes the receiver at Observable for notifications of AspectClass named Name.
    virtual void ObserveNamed(IXObservable* observable, const QString& name,
                              const host::MetaClass& aspectClass) = 0;
    // The same for notifications of any name.
    virtual void Observe(IXObservable* observable, const host::MetaClass& aspectClass) = 0;
};

} // namespace XCore
