#pragma once
// The notifications that a skinned form sends about itself: each wraps the given aspect
// (owned from here on) with the form as its sender.
#include "core/messaging/notification.h"

namespace XLoom {

host::Ref<XCore::IXNotification> MakeFormHiddenNotification(host::Object* form,
                                                            XCore::TXHiddenAspect* aspect);
host::Ref<XCore::IXNotification> MakeFormShownNotification(host::Object* form,
                                                           XCore::TXShownAspect* aspect);
host::Ref<XCore::IXNotification>
MakeFormRequestActionNotification(host::Object* form, XCore::TXRequestActionAspect* aspect);
host::Ref<XCore::IXNotification> MakeFormMovingNotification(host::Object* form,
                                                            XCore::TXMovingAspect* aspect);

} // namespace XLoom
