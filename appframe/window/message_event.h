#pragma once
// A numbered window message as a Qt event: code that must send a message by its number
// sends this event synchronously, and the receiver writes its answer into Result.
#include <QEvent>
#include <cstdint>

class QWidget;

namespace XLoom {

// Private messages of the skins.
enum : uint32_t {
    kSkinSchemeChangedMessage = 0x8064, // the per-form skin scheme changed
    kFormStyleChangedMessage = 0xB059,  // a form's style changed: restyle it and its children
    kRecreateWindowMessage = 0xB033,    // the form's window is to be made again
};

class TXMessageEvent : public QEvent {
public:
    TXMessageEvent(uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0)
        : QEvent(EventType()), Msg(msg), WParam(wParam), LParam(lParam) {}
    static QEvent::Type EventType();

    uint32_t Msg;
    intptr_t WParam;
    intptr_t LParam;
    intptr_t Result = 0;
};

// Sends the message to Widget at once; its result.
intptr_t SendMessageEvent(QWidget* widget, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);
// Sends the message to every direct child widget of Parent, in their order.
void BroadcastMessageEvent(QWidget* parent, uint32_t msg, intptr_t wParam = 0, intptr_t lParam = 0);

} // namespace XLoom
