/*
 * Links a progress dialog to its job: cancelling sends the stop command before closing, and
 * closing posts a delayed command that lets a finished job be freed.
 */
#include "online/net_dialog.h"

#include "core/components/start_timers.h"
#include "online/net_engine.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomNetDialog)

void TXCustomNetDialog::SetWrapper(TXNetWrapper* wrapper) {
    wrapper_ = wrapper;
}

void TXCustomNetDialog::Cancel() {
    if (wrapper_)
        wrapper_->ExecuteIntCommand(this, 0, XCore::xhtNone, QString(), ncTerminate, QString());
    TXCustomCancelDialog::Cancel();
}

bool TXCustomNetDialog::Close(int32_t result) {
    const bool closed = TXCustomCancelDialog::Close(result);
    // Posted, not run at once: the wrapper owns this dialog, and freeing it here would destroy the
    // dialog inside its own method.
    if (!freeing_ && wrapper_)
        XCore::XEngine::PostGearIntCommand(wrapper_, nullptr, 0, XCore::xhtNone, QString(),
                                           ncFreeWhenFinished, QString());
    return closed;
}

void TXCustomNetDialog::BeforeDestruction() {
    freeing_ = true;
    TXCustomCancelDialog::BeforeDestruction();
}

} // namespace XLoom
