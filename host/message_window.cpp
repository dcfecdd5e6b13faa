/*
 * Gives a QObject numbered window messages that can be posted, sent or received from other
 * programs. PostMessage wraps a message in a Qt event, which event() later unpacks on the window's
 * thread, offering it to the application hook before the window method. SendMessage calls the
 * window method directly and returns its result. A window with a text also listens on a channel of
 * that name, and channelMessage feeds what arrives into the same two paths. The type table and the
 * hook are shared by the process, each under its own mutex.
 */
#include "host/message_window.h"

#include "host/channel.h"
#include "host/hand_over.h"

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
    // Messages may be posted from several threads at once, and the table must hand out one type
    // per number.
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
    // Qt may free a waiting event on the receiving thread without delivering it.
    ~MessageEvent() override { TakeOver(this); }
    WindowMessage message;
};

// Only a first sieve: other code may register event types in this range too, so event() also
// checks the class.
bool isMessageType(QEvent::Type type) {
    return type >= QEvent::User && type <= QEvent::MaxUser;
}

std::mutex hookMutex;
ApplicationMessageHook applicationHook;

} // namespace

void SetApplicationMessageHook(ApplicationMessageHook hook) {
    std::lock_guard lock(hookMutex);
    applicationHook = hook;
}

ApplicationMessageHook GetApplicationMessageHook() {
    // Returns a copy, so event() calls the hook without holding the mutex and the hook may itself
    // replace the hook.
    std::lock_guard lock(hookMutex);
    return applicationHook;
}

// Posted events are delivered by the loop of the thread the object belongs to, so a window made on
// a worker thread is moved to the application's. Without an application object it stays where it
// was made.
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
    auto* event = new MessageEvent(eventTypeFor(msg), m);
    // Must come after the event is filled and before postEvent, which gives the event to Qt; from
    // then on it may already be handled or deleted.
    HandOver(event);
    QCoreApplication::postEvent(this, event);
}

// Runs the method on the calling thread, bypassing the queue and the hook. Exceptions reach the
// caller, unlike those of posted messages. Without a method the result is the message's initial
// one.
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

void MessageWindow::SetText(const QString& text) {
    if (text == text_)
        return;
    // Stored before listening is tried, so setting the same text again after a failure does not
    // try again.
    text_ = text;
    // The old channel goes first, so the window is no longer reachable under its former text.
    channel_.reset();
    if (text.isEmpty())
        return;
    channel_ =
        std::make_unique<ChannelServer>([this](ChannelMode mode, const ChannelMessage& message) {
            return channelMessage(mode, message);
        });
    if (!channel_->Listen(text)) {
        channel_.reset();
        qWarning("The window \"%s\" cannot be reached from other programs", qUtf8Printable(text));
    }
}

bool MessageWindow::IsPublished() const {
    return channel_ && channel_->IsListening();
}

int32_t MessageWindow::channelMessage(ChannelMode mode, const ChannelMessage& message) {
    if (message.Msg == WM_COPYDATA) {
        // The data lives only while the message is handled, so it can only be sent.
        if (mode != ChannelMode::Send)
            return 0;
        // The text travels as its raw UTF-16 units, two bytes each: three units give a CbData of
        // 6.
        const QByteArray bytes(reinterpret_cast<const char*>(message.Text.utf16()),
                               message.Text.size() * 2);
        CopyDataStruct data;
        data.DwData = uintptr_t(message.LParam);
        data.CbData = uint32_t(bytes.size());
        data.LpData = bytes.isEmpty() ? nullptr : bytes.constData();
        // data and bytes are locals, so the window method must copy what it wants to keep.
        return int32_t(SendMessage(WM_COPYDATA, uintptr_t(message.WParam), intptr_t(&data)));
    }
    // A posted message has no result to wait for, so the other side gets 0.
    if (mode == ChannelMode::Post) {
        PostMessage(message.Msg, uintptr_t(message.WParam), intptr_t(message.LParam));
        return 0;
    }
    return int32_t(SendMessage(message.Msg, uintptr_t(message.WParam), intptr_t(message.LParam)));
}

bool MessageWindow::event(QEvent* e) {
    // Comes before the first read of the event, pairing with HandOver in PostMessage.
    TakeOver(e);
    if (!isMessageType(e->type()))
        return QObject::event(e);
    auto* me = dynamic_cast<MessageEvent*>(e);
    if (!me)
        return QObject::event(e);
    // An exception must never unwind through Qt's event dispatch; window methods report
    // their own failures, this only keeps the loop alive when one does not.
    try {
        bool handled = false;
        // The hook sees posted messages only and, by setting handled, keeps them from the window
        // method.
        if (const ApplicationMessageHook hook = GetApplicationMessageHook())
            hook(me->message, handled);
        if (!handled && method_)
            method_(me->message);
    } catch (const std::exception& ex) {
        qCritical("Unhandled exception in a window message: %s", ex.what());
    } catch (...) {
        qCritical("Unhandled exception in a window message");
    }
    return true;
}

} // namespace host
