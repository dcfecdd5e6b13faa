/*
 * Builds the notifications for a form being hidden, shown, asked to act or moved. Each function
 * hands its aspect and the form, in that order, to CreateNotification; the typed aspect parameter
 * keeps a caller from pairing a notification with another kind of aspect.
 */
#include "appframe/forms/form_notifications.h"

namespace XLoom {

host::Ref<XCore::IXNotification> MakeFormHiddenNotification(host::Object* form,
                                                            XCore::TXHiddenAspect* aspect) {
    return XCore::CreateNotification(aspect, form);
}

host::Ref<XCore::IXNotification> MakeFormShownNotification(host::Object* form,
                                                           XCore::TXShownAspect* aspect) {
    return XCore::CreateNotification(aspect, form);
}

host::Ref<XCore::IXNotification>
MakeFormRequestActionNotification(host::Object* form, XCore::TXRequestActionAspect* aspect) {
    return XCore::CreateNotification(aspect, form);
}

host::Ref<XCore::IXNotification> MakeFormMovingNotification(host::Object* form,
                                                            XCore::TXMovingAspect* aspect) {
    return XCore::CreateNotification(aspect, form);
}

} // namespace XLoom
