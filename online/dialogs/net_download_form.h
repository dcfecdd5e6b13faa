#pragma once
// The download window: the file, a progress bar of 1000 steps, the status and speed lines,
// the "close when done" check box and the buttons to open the document, open its folder,
// and cancel (or close, once the job is done).
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/forms/control_rows.h"
#include "appframe/forms/win_form.h"
#include "appframe/indicators/progress_bar.h"

#include <QPointer>

namespace XLoom {

class TXNetDownloadDialog;

// The form of a network job's dialog.
class TXCustomNetDlg : public TXWinForm {
    X_OBJECT(TXCustomNetDlg, TXWinForm)
public:
    TXNetDownloadDialog* Dialog() const;
    bool JobDone() const { return jobDone_; }
    void SetJobDone(bool value) { jobDone_ = value; }

protected:
    using TXWinForm::TXWinForm;

private:
    bool jobDone_ = false;
};

class TXNetDownloadDlg : public TXCustomNetDlg {
    X_OBJECT(TXNetDownloadDlg, TXCustomNetDlg)
public:
    TXLabel* FileLabel() const { return fileLabel_; }
    TXProgressBar* Progress() const { return progress_; }
    // Arranges the buttons to their captions, once the dialog has set them.
    void ArrangeButtons() { rows_.ArrangeButtons(); }
    TXLabel* StatusLabel() const { return statusLabel_; }
    TXLabel* SpeedLabel() const { return speedLabel_; }
    TXCheckBox* CloseCheck() const { return closeCheck_; }
    TXButton* OpenButton() const { return openButton_; }
    TXButton* FolderButton() const { return folderButton_; }
    TXButton* CancelButton() const { return cancelButton_; }

protected:
    using TXCustomNetDlg::TXCustomNetDlg;
    void InitializeForm() override;

private:
    TXControlRows rows_{this};
    QPointer<TXLabel> fileLabel_;
    QPointer<TXProgressBar> progress_;
    QPointer<TXLabel> statusLabel_;
    QPointer<TXLabel> speedLabel_;
    QPointer<TXCheckBox> closeCheck_;
    QPointer<TXButton> openButton_;
    QPointer<TXButton> folderButton_;
    QPointer<TXButton> cancelButton_;
};

} // namespace XLoom
