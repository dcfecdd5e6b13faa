/*
 * Lets a dialog be cancelled once and keeps its form responsive during work on the main thread.
 * Setting Canceled closes the dialog and then tells OnCanceled.
 */
#include "appframe/dialogs/cancel_dialog.h"

#include <QCoreApplication>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomCancelDialog)

void TXCustomCancelDialog::DescribeProperties(host::PropertyList& list) {
    list.Add("CanCancel", &TXCustomCancelDialog::CanCancel, &TXCustomCancelDialog::SetCanCancel)
        .defaultValue = false;
    list.Add("Canceled", &TXCustomCancelDialog::Canceled, &TXCustomCancelDialog::SetCanceled)
        .defaultValue = false;
}

bool TXCustomCancelDialog::SetEventProperty(const QString& name,
                                            const XCore::TXNotifyMethod& method) {
    if (name.compare(QLatin1String("OnCanceled"), Qt::CaseInsensitive) != 0)
        return TXCustomWinDialog::SetEventProperty(name, method);
    OnCanceled = method;
    return true;
}

void TXCustomCancelDialog::SetCanceled(bool value) {
    if (value == canceled_)
        return;
    // Stored before Cancel runs, so that setting True again while the dialog closes or the handler
    // runs ends at the comparison above. Setting False only arms the dialog for another cancel.
    canceled_ = value;
    if (!value)
        return;
    Cancel();
    DoCanceled();
}

void TXCustomCancelDialog::Cancel() {
    Close(2);
}

void TXCustomCancelDialog::DoCanceled() {
    if (OnCanceled)
        OnCanceled(this);
}

void TXCustomCancelDialog::ProcessFormMessages() {
    if (processing_)
        return;
    // A local copy of the token can still be read when an event handler has freed the dialog,
    // where a member could not.
    const std::shared_ptr<bool> alive = AliveToken();
    processing_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The dialog may have been freed by what ran.
    if (*alive)
        processing_ = false;
}

} // namespace XLoom
