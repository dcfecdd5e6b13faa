#pragma once
// The download window of a network job: the file being fetched, the progress, the status
// and speed lines, and a check box that closes the window when the job succeeds. When the
// job ends it shows what went wrong (and closes), closes on success when asked to, or offers
// to open the downloaded document or its folder. Nothing downloaded is ever run.
//
// The window may be closed by its close box only once the job is done, or while it runs
// when CanCancel is set (which cancels the job); its Cancel button cancels at any time.
#include "online/net_dialog.h"

namespace XLoom {

class TXNetDownloadDlg;

class TXNetDownloadDialog : public TXCustomNetDialog {
    X_OBJECT(TXNetDownloadDialog, TXCustomNetDialog)
public:
    uint32_t Flags() const { return flags_; }
    const QString& CurrentFile() const { return currentFile_; }
    bool JobDone() const { return jobDone_; }
    // The window, made with the dialog and kept until the dialog goes.
    TXNetDownloadDlg* DownloadForm() const;

    // Shows the window for a job with Flags (modally with 0x02).
    void Start(uint32_t flags) override;
    // The end of the job: Text (when not empty) in a warning box first; then the window
    // closes with 2 on a failure, with 1 on a success with 0x04, or shows the result.
    void Done(bool success, const QString& text) override;
    void SetCurrentFile(const QString& path) override;
    void SetProgressText(const QString& text) override;
    void SetSpeedText(const QString& text) override;
    void SetPosition(int position) override;
    void SetProgressStyle(bool marquee) override;
    void SetCanCancel(bool value) override;

    // The window's controls.
    void CloseWhenDoneClicked(bool checked);
    void OpenClicked();
    void OpenFolderClicked();
    void CancelClicked();
    // The window's close box: as Cancel once the job is done or while cancelling is
    // allowed, else nothing.
    void CloseBoxClicked();

protected:
    using TXCustomNetDialog::TXCustomNetDialog;
    void InitializeDialog() override;
    void InitializeLg() override;
    // The window knows its dialog.
    void CreateForm() override;

private:
    void showResult();

    uint32_t flags_ = 0;
    QString currentFile_;
    bool jobDone_ = false;
};

} // namespace XLoom
