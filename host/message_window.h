#pragma once
// Hidden message windows: a receiver on the main thread that takes window messages
// (number, wParam, lParam) posted from any thread and hands them to its window method.
#include "host/method.h"

#include <QObject>
#include <cstdint>

namespace host {

constexpr uint32_t WM_APP = 0x8000;

struct WindowMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

class MessageWindow : public QObject {
public:
    using WindowMethod = Method<void(WindowMessage&)>;

    // The window lives on the application's main thread, whichever thread creates it.
    explicit MessageWindow(WindowMethod method);
    ~MessageWindow() override;

    // Queues the message for the window and returns at once (any thread).
    void PostMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Runs the window method now, in the calling thread; returns the message's result.
    intptr_t SendMessage(uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Drops every message of that number still waiting for this window, unprocessed.
    void RemovePostedMessages(uint32_t msg);

protected:
    bool event(QEvent* e) override;

private:
    WindowMethod method_;
};

} // namespace host
