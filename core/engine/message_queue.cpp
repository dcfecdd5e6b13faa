/*
 * Keeps pairs in order under a mutex and dispatches them outside it. Post leaves the draining to
 * the window's wake-up, while Send drains in its own thread and so runs older pairs before its
 * own. Both end in ProcessMessages, which hands each message to its target through Dispatch.
 */
#include "core/engine/message_queue.h"

#include "host/exceptions.h"

#include <deque>

namespace XCore {

TXMessageQueue::~TXMessageQueue() {
    // Released unprocessed (a notification frees its aspect with itself), outside the lock.
    TXQueue<Entry> dropped;
    std::lock_guard lock(mutex_);
    std::swap(dropped, queue_);
}

void TXMessageQueue::Post(host::Object* target, const Ref<IXMessage>& msg,
                          host::MessageWindow* window) {
    // Checked before queueing, so a refused post leaves no pair behind.
    if (!window)
        throw host::EInvalidOperation(QStringLiteral("Posting needs an engine with a window"));
    {
        std::lock_guard lock(mutex_);
        queue_.Enqueue(Entry{target, msg});
    }
    window->PostMessage(WM_XENGINE_QUEUE);
}

void TXMessageQueue::Send(host::Object* target, const Ref<IXMessage>& msg) {
    {
        std::lock_guard lock(mutex_);
        queue_.Enqueue(Entry{target, msg});
    }
    ProcessMessages();
}

void TXMessageQueue::ProcessMessages() {
    for (;;) {
        Entry next;
        {
            std::lock_guard lock(mutex_);
            if (queue_.Count() == 0)
                return;
            next = queue_.Dequeue();
        }
        // The mutex is free here, so a handler may post, send or remove messages; a nested Send
        // runs the remaining pairs before the handler continues.
        Dispatch(next.Key, next.Value);
    }
}

void TXMessageQueue::RemoveTarget(const host::Object* target) {
    std::deque<Entry> dropped; // released outside the lock
    std::lock_guard lock(mutex_);
    queue_.RemoveIf([&](Entry& e) {
        if (e.Key != target)
            return false;
        dropped.push_back(std::move(e));
        return true;
    });
}

int TXMessageQueue::Count() const {
    std::lock_guard lock(mutex_);
    return queue_.Count();
}

void TXMessageQueue::Dispatch(host::Object* target, const Ref<IXMessage>& msg) {
    // A message that is both kinds counts as a notification; a target lacking the matching
    // interface is skipped without an error.
    if (Ref<IXNotification> n = msg.as<IXNotification>()) {
        if (auto* observable = dynamic_cast<IXObservable*>(target))
            observable->NotifyObservers(n);
    } else if (Ref<IXCommand> c = msg.as<IXCommand>()) {
        if (auto* gearable = dynamic_cast<IXGearable*>(target))
            gearable->ExecuteCommand(c);
    }
}

} // namespace XCore
