#pragma once
// Test helper: keeps a copy of every notification of one kind that a page frame sends, in
// the order sent. It stops listening when it goes, so it must go before the frame.
#include "core/messaging/notification.h"
#include "core/messaging/observable_interfaces.h"
#include "host/owned.h"

#include <vector>

template <typename A> class HeardNotifications {
public:
    explicit HeardNotifications(XCore::IXObservable* observable) : observable_(observable) {
        observable_->AddObserver(A::StaticClass(), event());
    }
    ~HeardNotifications() { observable_->RemoveCallback(event()); }
    HeardNotifications(const HeardNotifications&) = delete;
    HeardNotifications& operator=(const HeardNotifications&) = delete;

    int Count() const { return int(heard_.size()); }
    // The last one heard; nullptr before any.
    const A* Last() const { return heard_.empty() ? nullptr : heard_.back().get(); }
    void Clear() { heard_.clear(); }

private:
    XCore::TXNotifyEvent event() { return XCore::TXNotifyEvent(this, &HeardNotifications::keep); }
    void keep(XCore::IXNotification* notification) {
        if (A* sent = XCore::AspectOf<A>(notification)) {
            host::Owned<A> copy(host::Construct<A>());
            copy->Assign(sent);
            heard_.push_back(std::move(copy));
        }
    }

    XCore::IXObservable* observable_;
    std::vector<host::Owned<A>> heard_;
};
