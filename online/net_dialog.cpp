#include "online/net_dialog.h"

#include "online/net_engine.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomNetDialog)

void TXCustomNetDialog::SetWrapper(TXNetWrapper* wrapper) {
    if (wrapper_ == wrapper)
        return;
    if (wrapper_)
        RemoveFreeNotification(wrapper_);
    wrapper_ = wrapper;
    if (wrapper_)
        FreeNotification(wrapper_);
}

void TXCustomNetDialog::Notification(host::Component* component, host::Operation operation) {
    TXComponent::Notification(component, operation);
    if (operation == host::Operation::Remove && component == wrapper_)
        wrapper_ = nullptr;
}

} // namespace XLoom
