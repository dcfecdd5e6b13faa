#pragma once
// The application object's message callback: it receives every posted message that the
// application object's own hook does not consume. The application message window binds
// itself here while it exists; the application object reads it as its OnMessage.
#include "host/message_window.h"

namespace XCore {

using TXAppMessageEvent = host::Method<void(host::WindowMessage& message, bool& handled)>;

void SetAppMessageCallback(const TXAppMessageEvent& callback);
TXAppMessageEvent AppMessageCallback();

} // namespace XCore
