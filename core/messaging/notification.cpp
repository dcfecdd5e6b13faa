/*
 * Refuses a notification without an aspect and frees the owned aspect at destruction; the sender
 * is just referenced.
 */
#include "core/messaging/notification.h"

#include "host/exceptions.h"

namespace XCore {

X_DEFINE_CLASS(AXNotification)

AXNotification::AXNotification(uint8_t mode, const QString& name, host::Object* sender,
                               TXCustomAspect* aspect)
    : TXManagedObject(mode), name_(name), sender_(sender), aspect_(aspect) {
    // Delivery reads the aspect's class without a null check.
    if (!aspect_)
        throw host::EInvalidOperation(QStringLiteral("A notification needs an aspect"));
}

AXNotification::~AXNotification() {
    sender_ = nullptr;
    if (aspect_)
        aspect_->Free();
}

} // namespace XCore
