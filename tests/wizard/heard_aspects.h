#pragma once
// The aspects of one class that an observable (a page frame) delivers, each kept as a copy
// in the order heard; the subscription ends with the log, which must go before the
// observable.
#include "core/messaging/notification.h"
#include "core/messaging/observable_interfaces.h"
#include "host/owned.h"

#include <vector>

template <typename A> class HeardAspects {
public:
    explicit HeardAspects(XCore::IXObservable* observable) : observable_(observable) {
        observable_->AddObserver(A::StaticClass(), event());
    }
    ~HeardAspects() { observable_->RemoveCallback(event()); }
    HeardAspects(const HeardAspects&) = delete;
    HeardAspects& operator=(const HeardAspects&) = delete;

    int Count() const { return int(heard_.size()); }
    // The last one heard; nullptr before any.
    const A* Last() const { return heard_.empty() ? nullptr : heard_.back().get(); }
    void Clear() { heard_.clear(); }

private:
    XCore::TXNotifyEvent event() { return XCore::TXNotifyEvent(this, &HeardAspects::keep); }
    void keep(XCore::IXNotification* notification) {
        if (A* aspect = XCore::AspectOf<A>(notification)) {
            host::Owned<A> copy(host::Construct<A>());
            copy->Assign(aspect);
            heard_.push_back(std::move(copy));
        }
    }

    XCore::IXObservable* observable_;
    std::vector<host::Owned<A>> heard_;
};
