#pragma once
// Hidden message windows: a receiver on the main thread that takes window messages
// (number, wParam, lParam) posted from any thread and hands them to its window method.
// Posted messages pass the application's message hook first, as they pass the message loop
// of the platform. A window with a caption can be reached from other processes of the same
// user through the channel named after that caption.
#include "host/channel_frame.h"
#include "host/method.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace host {

class ChannelServer;
struct ChannelMessage;

constexpr uint32_t WM_APP = 0x8000;

struct WindowMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// What the lParam of a WM_COPYDATA points to while the message is handled.
struct CopyDataStruct {
    uintptr_t DwData = 0;
    uint32_t CbData = 0; // bytes at LpData
    const void* LpData = nullptr;
};

// The message loop's hook: sees every posted message before its window; a message it marks
// handled does not reach the window.
using ApplicationMessageHook = Method<void(WindowMessage&, bool&)>;
void SetApplicationMessageHook(ApplicationMessageHook hook);
ApplicationMessageHook GetApplicationMessageHook();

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

    // The caption (main thread). A non-empty caption is published on the channel under that
    // name, unless another live window already holds it; IsPublished tells which.
    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    bool IsPublished() const;
    // The channel the window is published on; nullptr when it is not.
    ChannelServer* Channel() const { return channel_.get(); }

protected:
    bool event(QEvent* e) override;

private:
    int32_t channelMessage(ChannelMode mode, const ChannelMessage& message);

    WindowMethod method_;
    QString text_;
    std::unique_ptr<ChannelServer> channel_;
};

} // namespace host
