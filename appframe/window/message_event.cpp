/*
 * Delivers numbered messages as synchronous Qt events, to one widget or to a parent's direct
 * children, and hands a single receiver's answer back.
 */
#include "appframe/window/message_event.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace XLoom {

QEvent::Type TXMessageEvent::EventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

intptr_t SendMessageEvent(QWidget* widget, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    if (!widget)
        return 0;
    // The event can live on the stack because sendEvent returns only after delivery; an untouched
    // Result stays 0.
    TXMessageEvent event(msg, wParam, lParam);
    QCoreApplication::sendEvent(widget, &event);
    return event.Result;
}

void BroadcastMessageEvent(QWidget* parent, uint32_t msg, intptr_t wParam, intptr_t lParam) {
    if (!parent)
        return;
    // A receiver may free siblings: walk guarded pointers taken before the first send.
    QList<QPointer<QWidget>> children;
    // Children that are windows themselves, such as dialogs, are left out.
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            children.append(w);
    for (const QPointer<QWidget>& child : children)
        if (child)
            SendMessageEvent(child, msg, wParam, lParam);
}

} // namespace XLoom
