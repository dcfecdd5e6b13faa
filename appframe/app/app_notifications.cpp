/*
 * Wraps a newly constructed activate, open or terminate aspect in a notification; the first two
 * carry the caller's number, the terminate aspect takes none.
 */
#include "appframe/app/app_notifications.h"

namespace XLoom {

using namespace XCore;

Ref<IXNotification> MakeAppActivateNotification(int32_t value) {
    return CreateNotification(Construct<TXAppCustomActivateAspect>(value));
}

Ref<IXNotification> MakeAppOpenNotification(int32_t value) {
    return CreateNotification(Construct<TXAppOpenAspect>(value));
}

Ref<IXNotification> MakeAppTerminateNotification() {
    return CreateNotification(Construct<TXAppTerminateAspect>());
}

} // namespace XLoom
