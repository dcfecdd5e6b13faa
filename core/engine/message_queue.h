#pragma once
// The first-in first-out queue of an engine: (target, message) pairs. The queue holds a
// counted reference to each message until it is dispatched or dropped; targets are not
// counted, so a target leaves the queue (RemoveTarget) before it is destroyed.
#include "core/base/lists.h"
#include "core/engine/engine_interfaces.h"

#include <mutex>

namespace XCore {

class TXMessageQueue {
public:
    using Entry = TXPair<host::Object*, Ref<IXMessage>>;

    TXMessageQueue() = default;
    ~TXMessageQueue();
    TXMessageQueue(const TXMessageQueue&) = delete;
    TXMessageQueue& operator=(const TXMessageQueue&) = delete;

    // Queues the pair and wakes Window with the private message; returns at once.
    void Post(host::Object* target, const Ref<IXMessage>& msg, host::MessageWindow* window);
    // Queues the pair, then drains the queue in the calling thread.
    void Send(host::Object* target, const Ref<IXMessage>& msg);
    // Dispatches pairs, oldest first, until the queue is found empty. An exception of a
    // dispatched message passes to the caller; the pairs behind it stay queued.
    void ProcessMessages();
    // Drops every pair of that target; the others keep their order.
    void RemoveTarget(const host::Object* target);
    int Count() const;

    static void Dispatch(host::Object* target, const Ref<IXMessage>& msg);

private:
    mutable std::mutex mutex_;
    TXQueue<Entry> queue_;
};

} // namespace XCore
