// The cancellable dialog: Canceled closes a modal showing with 2 and tells OnCanceled once
// per change; handling the form's events never nests and survives the dialog going.
#include "tests/appframe/dialogs/win_dialog_fixture.h"

#include "appframe/dialogs/cancel_dialog.h"

#include <QCoreApplication>

using namespace XLoom;
using namespace win_dialog_testing;

namespace {

class JobDialog : public TXCustomCancelDialog {
    X_OBJECT(JobDialog, TXCustomCancelDialog)
public:
    int CanceledHeard = 0;

protected:
    using TXCustomCancelDialog::TXCustomCancelDialog;
    void InitializeDialog() override {
        SetFormClass(&MakeWinForm<NoteForm>);
        OnCanceled = host::NotifyEvent(this, &JobDialog::heard);
    }

private:
    void heard(host::Object* sender) {
        if (sender == this)
            ++CanceledHeard;
    }
};
X_DEFINE_CLASS(JobDialog)

using CancelDialogTest = WinDialogTest;

TEST_F(CancelDialogTest, CanceledClosesWithTwoOncePerChange) {
    host::Owned<JobDialog> dialog(host::Construct<JobDialog>());
    EXPECT_FALSE(dialog->Canceled());
    WhenModal(dialog.get(), [d = dialog.get()] {
        d->SetCanceled(true);
        d->SetCanceled(true); // no change: nothing more
    });
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_EQ(dialog->CanceledHeard, 1);
    EXPECT_TRUE(dialog->Canceled());
    // Cleared and set again, it cancels again (with no form, only the event).
    dialog->SetCanceled(false);
    EXPECT_EQ(dialog->CanceledHeard, 1);
    dialog->SetCanceled(true);
    EXPECT_EQ(dialog->CanceledHeard, 2);
}

TEST_F(CancelDialogTest, ProcessingTheFormsEventsNeverNests) {
    host::Owned<JobDialog> dialog(host::Construct<JobDialog>());
    int depth = 0, deepest = 0, ran = 0;
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(
            qApp,
            [&, d = dialog.get()] {
                ++ran;
                deepest = std::max(deepest, ++depth);
                d->ProcessFormMessages();
                --depth;
            },
            Qt::QueuedConnection);
    dialog->ProcessFormMessages();
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(deepest, 1);
    // A dialog freed by an event it handles leaves nothing behind.
    JobDialog* doomed = host::Construct<JobDialog>();
    QMetaObject::invokeMethod(
        qApp, [doomed] { doomed->Free(); }, Qt::QueuedConnection);
    doomed->ProcessFormMessages();
}

} // namespace
