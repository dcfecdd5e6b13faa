#pragma once
// A dialog that follows work which the user may cancel (the base of the download dialog).
// Setting Canceled closes the dialog with 2 and tells OnCanceled; while the work runs on the
// main thread, ProcessFormMessages lets the form answer the user.
#include "appframe/dialogs/win_dialog.h"

namespace XLoom {

class TXCustomCancelDialog : public TXCustomWinDialog {
    X_OBJECT(TXCustomCancelDialog, TXCustomWinDialog)
public:
    static void DescribeProperties(host::PropertyList& list);

    bool CanCancel() const { return canCancel_; }
    virtual void SetCanCancel(bool value) { canCancel_ = value; }
    bool Canceled() const { return canceled_; }
    // True (only when it was false) cancels: Cancel, then DoCanceled.
    virtual void SetCanceled(bool value);
    // Sender: the dialog.
    host::NotifyEvent OnCanceled;

    // Closes with 2.
    virtual void Cancel();
    // Handles the events waiting for the form's thread until none is left. A call made while
    // one is under way returns at once.
    virtual void ProcessFormMessages();

    bool SetEventProperty(const QString& name, const XCore::TXNotifyMethod& method) override;

protected:
    using TXCustomWinDialog::TXCustomWinDialog;
    virtual void DoCanceled();

private:
    bool canCancel_ = false;
    bool canceled_ = false;
    bool processing_ = false;
};

} // namespace XLoom
