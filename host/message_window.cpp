#include "host/message_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QThread>
#include <mutex>

namespace host {

namespace {

// One Qt event type per message number, so that waiting messages of one number can be
// removed without touching the others.
QEvent::Type eventTypeFor(uint32_t msg) {
    static std::mutex mutex;
    static QHash<uint32_t, int>* types = new QHash<uint32_t, int>; // never freed: used until exit
    std::lock_guard lock(mutex);
    auto it = types->find(msg);
    if (it == types->end())
        it = types->insert(msg, QEvent::registerEventType());
    return QEvent::Type(it.value());
}

class MessageEvent : public QEvent {
public:
    MessageEvent(QEvent::Type type, const WindowMessage& m) : QEvent(type), message(m) {}
    WindowMessage message;
};

bool isMessageType(QEvent::Type type) {
    return type >= QEvent::User && type <= QEvent::MaxUser;
}

} // namespace

MessageWindow::MessageWindow(WindowMethod method) : method_(method) {
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

MessageWindow::~MessageWindow() = default;

void MessageWindow::PostMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    WindowMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    QCoreApplication::postEvent(this, new MessageEvent(eventTypeFor(msg), m));
}

intptr_t MessageWindow::SendMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    WindowMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    if (method_)
        method_(m);
    return m.Result;
}

void MessageWindow::RemovePostedMessages(uint32_t msg) {
    QCoreApplication::removePostedEvents(this, eventTypeFor(msg));
}

bool MessageWindow::event(QEvent* e) {
    if (!isMessageType(e->type()))
        return QObject::event(e);
    auto* me = dynamic_cast<MessageEvent*>(e);
    if (!me)
        return QObject::event(e);
    // An exception must never unwind through Qt's event dispatch; window methods report
    // their own failures, this only keeps the loop alive when one does not.
    try {
        if (method_)
            method_(me->message);
    } catch (const std::exception& ex) {
        qCritical("Unhandled exception in a window message: %s", ex.what());
    } catch (...) {
        qCritical("Unhandled exception in a window message");
    }
    return true;
}

} // namespace host
