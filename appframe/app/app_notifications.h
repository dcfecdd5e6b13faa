#pragma once
// Notifications of the application-wide aspects, each a new aspect in a new notification
// with no sender and no name.
#include "core/messaging/notification.h"

namespace XLoom {

XCore::Ref<XCore::IXNotification> MakeAppActivateNotification(int32_t value);
XCore::Ref<XCore::IXNotification> MakeAppOpenNotification(int32_t value);
XCore::Ref<XCore::IXNotification> MakeAppTerminateNotification();

} // namespace XLoom
