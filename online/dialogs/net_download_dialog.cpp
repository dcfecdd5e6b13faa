#include "online/dialogs/net_download_dialog.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/forms/message_box.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "online/dialogs/downloaded_file.h"
#include "online/dialogs/net_dialog_texts.h"
#include "online/dialogs/net_download_form.h"

namespace XLoom {

X_DEFINE_CLASS(TXNetDownloadDialog)

void TXNetDownloadDialog::InitializeDialog() {
    TXCustomNetDialog::InitializeDialog();
    SetFormClass(&MakeWinForm<TXNetDownloadDlg>);
    // The window is made with the dialog and stays until the dialog goes.
    SetFreeFormAfterClose(false);
}

void TXNetDownloadDialog::CreateForm() {
    TXCustomNetDialog::CreateForm();
    if (TXWinForm* form = Form())
        form->SetOwnerDialog(this);
}

TXNetDownloadDlg* TXNetDownloadDialog::DownloadForm() const {
    return dynamic_cast<TXNetDownloadDlg*>(Form());
}

void TXNetDownloadDialog::InitializeLg() {
    SetDefaultCaption(LgText(jobDone_ ? ntDownloadComplete : ntDownloading));
    if (TXNetDownloadDlg* form = DownloadForm()) {
        form->CancelButton()->SetCaption(LgText(jobDone_ ? kTextClose : kTextCancel));
        form->CloseCheck()->SetCaption(LgText(ntCloseWhenDone));
        form->OpenButton()->SetCaption(LgText(kTextOpen));
        form->FolderButton()->SetCaption(LgText(kTextOpenFolder));
        form->ArrangeButtons();
    }
    TXCustomNetDialog::InitializeLg();
}

void TXNetDownloadDialog::SetCanCancel(bool value) {
    TXCustomNetDialog::SetCanCancel(value);
    if (TXNetDownloadDlg* form = DownloadForm())
        form->CancelButton()->setEnabled(value);
}

void TXNetDownloadDialog::Start(uint32_t flags) {
    TXNetDownloadDlg* form = DownloadForm();
    if (!form)
        return;
    flags_ = flags;
    jobDone_ = false;
    form->SetJobDone(false);
    form->CloseCheck()->SetChecked(flags & njCloseWhenDone);
    form->CloseCheck()->setVisible(!(flags & njCloseWhenDone));
    form->OpenButton()->hide();
    form->FolderButton()->hide();
    form->Progress()->setValue(0);
    form->StatusLabel()->SetCaption(LgText(ntConnecting) + QStringLiteral("..."));
    form->FileLabel()->SetCaption(QString());
    form->SpeedLabel()->SetCaption(QString());
    InitializeLg();
    SetProgressStyle(true);
    if (flags & njModal)
        ExecuteOK();
    else
        Show();
}

void TXNetDownloadDialog::Done(bool success, const QString& text) {
    const std::shared_ptr<bool> alive = AliveToken();
    if (!text.isEmpty() && MessageBoxHook)
        MessageBoxHook(text, QString(), TXMessageIcon(kIconWarning), 1, &MakeCommandFrame<TXCmdOK>);
    // The program may have ended while the message was up.
    if (!*alive)
        return;
    jobDone_ = success;
    if (TXNetDownloadDlg* form = DownloadForm())
        form->SetJobDone(success);
    if (Canceled())
        return;
    if (!success)
        Close(2);
    else if (flags_ & njCloseWhenDone)
        Close(1);
    else
        showResult();
}

void TXNetDownloadDialog::showResult() {
    TXNetDownloadDlg* form = DownloadForm();
    if (!form)
        return;
    form->CloseCheck()->hide();
    SetProgressStyle(false);
    form->Progress()->setValue(form->Progress()->maximum());
    InitializeLg();
    if ((flags_ & njOfferOpen) && !currentFile_.isEmpty()) {
        // Only a document opens; a program or script is never started from here.
        form->OpenButton()->setVisible(CanOpenDownloadedFile(currentFile_));
        form->FolderButton()->show();
    }
}

void TXNetDownloadDialog::SetCurrentFile(const QString& path) {
    currentFile_ = path;
    if (TXNetDownloadDlg* form = DownloadForm(); form && (flags_ & njShowFile))
        form->FileLabel()->SetCaption(path);
}

void TXNetDownloadDialog::SetProgressText(const QString& text) {
    if (TXNetDownloadDlg* form = DownloadForm())
        form->StatusLabel()->SetCaption(text);
}

void TXNetDownloadDialog::SetSpeedText(const QString& text) {
    if (TXNetDownloadDlg* form = DownloadForm())
        form->SpeedLabel()->SetCaption(text);
}

void TXNetDownloadDialog::SetPosition(int position) {
    if (TXNetDownloadDlg* form = DownloadForm())
        form->Progress()->setValue(position);
}

void TXNetDownloadDialog::SetProgressStyle(bool marquee) {
    if (TXNetDownloadDlg* form = DownloadForm())
        form->Progress()->SetStyle(marquee ? TXProgressBarStyle::pbstMarquee
                                           : TXProgressBarStyle::pbstNormal);
}

void TXNetDownloadDialog::CloseWhenDoneClicked(bool checked) {
    if (checked)
        flags_ |= njCloseWhenDone;
    else
        flags_ &= ~uint32_t(njCloseWhenDone);
}

void TXNetDownloadDialog::OpenClicked() {
    OpenDownloadedFile(currentFile_);
    Close(1);
}

void TXNetDownloadDialog::OpenFolderClicked() {
    OpenDownloadFolder(currentFile_);
    Close(1);
}

void TXNetDownloadDialog::CancelClicked() {
    if (jobDone_)
        Close(1);
    else
        SetCanceled(true);
}

void TXNetDownloadDialog::CloseBoxClicked() {
    if (jobDone_ || CanCancel())
        CancelClicked();
}

} // namespace XLoom
