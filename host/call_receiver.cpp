/*
 * Wraps each posted call in an event of a private type, so Qt's event queue carries it to the
 * receiver's thread, where event() runs it.
 */
#include "host/call_receiver.h"

#include "host/hand_over.h"

#include <QCoreApplication>
#include <QEvent>

namespace host {

namespace {

QEvent::Type callEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> c) : QEvent(callEventType()), call(std::move(c)) {}
    // Qt frees a waiting event with its receiver, without delivering it.
    ~CallEvent() override { TakeOver(this); }
    std::function<void()> call;
};

} // namespace

void CallReceiver::Post(std::function<void()> call) {
    auto* event = new CallEvent(std::move(call));
    // Must come before postEvent: from then on the queue owns the event, and the receiving thread
    // may already have run and freed it.
    HandOver(event);
    QCoreApplication::postEvent(this, event);
}

bool CallReceiver::event(QEvent* e) {
    TakeOver(e);
    if (e->type() != callEventType())
        return QObject::event(e);
    static_cast<CallEvent*>(e)->call();
    return true;
}

} // namespace host
