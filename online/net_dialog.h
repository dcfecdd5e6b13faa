#pragma once
// What a network job asks of its progress dialog. The dialog belongs to the job's wrapper
// and is told, on the main thread, when the job starts, what it is doing and how it ended.
#include "core/base/component.h"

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

class TXCustomNetDialog : public XCore::TXComponent {
    X_OBJECT(TXCustomNetDialog, XCore::TXComponent)
public:
    explicit TXCustomNetDialog(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}

    TXNetWrapper* Wrapper() const { return wrapper_; }
    void SetWrapper(TXNetWrapper* wrapper);

    virtual void Start(uint32_t /*flags*/) {}
    virtual void Done(bool /*success*/, const QString& /*text*/) {}
    virtual void SetCurrentFile(const QString& /*path*/) {}
    virtual void SetProgressText(const QString& /*text*/) {}
    virtual void SetSpeedText(const QString& /*text*/) {}
    virtual void SetPosition(int /*position*/) {} // 0-1000
    virtual void SetProgressStyle(bool /*marquee*/) {}
    // True while the dialog is on the screen.
    virtual bool Visible() const { return false; }

protected:
    void Notification(host::Component* component, host::Operation operation) override;

private:
    TXNetWrapper* wrapper_ = nullptr;
};

} // namespace XLoom
