#pragma once
// What a network job asks of its progress dialog. The dialog belongs to the job's wrapper
// and is told, on the main thread, when the job starts, what it is doing and how it ended.
// Cancelling it stops the job; closing it lets the engine free the finished job.
#include "appframe/dialogs/cancel_dialog.h"
#include "host/watched.h"

namespace XLoom {

class TXNetWrapper;

// Job flags: what the caller wants of the dialog and of the download.
enum TXNetJobFlags : uint32_t {
    njHasDialog = 0x01,
    njModal = 0x02,
    njCloseWhenDone = 0x04,
    njShowFile = 0x08,
    njAskFileName = 0x10,
    njOfferOpen = 0x20,
};

class TXCustomNetDialog : public TXCustomCancelDialog {
    X_OBJECT(TXCustomNetDialog, TXCustomCancelDialog)
public:
    TXNetWrapper* Wrapper() const { return wrapper_; }
    void SetWrapper(TXNetWrapper* wrapper);

    virtual void Start(uint32_t /*flags*/) {}
    virtual void Done(bool /*success*/, const QString& /*text*/) {}
    virtual void SetCurrentFile(const QString& /*path*/) {}
    virtual void SetProgressText(const QString& /*text*/) {}
    virtual void SetSpeedText(const QString& /*text*/) {}
    virtual void SetPosition(int /*position*/) {} // 0-1000
    virtual void SetProgressStyle(bool /*marquee*/) {}

    // Asks the job to stop (gear command 102), then closes with 2.
    void Cancel() override;
    // Closes; then, unless the dialog is being freed, the wrapper hears the delayed command
    // -3, so that a finished job is freed.
    bool Close(int32_t result) override;

protected:
    using TXCustomCancelDialog::TXCustomCancelDialog;
    void BeforeDestruction() override;

private:
    host::Watched<TXNetWrapper> wrapper_;
    bool freeing_ = false;
};

} // namespace XLoom
