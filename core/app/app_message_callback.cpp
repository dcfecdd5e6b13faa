/*
 * Keeps one process-wide callback behind a mutex; readers receive a copy and so can call it
 * without holding the lock.
 */
#include "core/app/app_message_callback.h"

#include <mutex>

namespace XCore {

namespace {

std::mutex callbackMutex;
TXAppMessageEvent appCallback;

} // namespace

void SetAppMessageCallback(const TXAppMessageEvent& callback) {
    std::lock_guard lock(callbackMutex);
    appCallback = callback;
}

TXAppMessageEvent AppMessageCallback() {
    std::lock_guard lock(callbackMutex);
    return appCallback;
}

} // namespace XCore
