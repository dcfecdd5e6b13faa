#pragma once
// The read-error question of disk imaging: the imaging thread hands it the failing cluster
// and reads back what to do (ignore all further errors, skip this cluster, skip a number of
// clusters, stop). It runs on the main thread while the thread waits.
#include "appframe/dialogs/win_dialog.h"
#include "recovery/imaging/cluster_error_dialog.h"

#include <QString>

namespace XQV {

class TXQVClusterErrorDialog : public XLoom::TXCustomWinDialog {
    X_OBJECT(TXQVClusterErrorDialog, XLoom::TXCustomWinDialog)
public:
    uint8_t Choice = cecNotAsked;
    int64_t SkipCount = 10;
    int64_t ClusterNumber = 0; // counted from 1
    int64_t ClusterCount = 0;
    int64_t ClusterSize = 0;

    // The number of clusters typed for skipping: at least 1 (a text that is no number, or a
    // number below 1, gives 1) and, when the cluster count is known, at most that count.
    int64_t SkipCountOf(const QString& text) const;

protected:
    using TXCustomWinDialog::TXCustomWinDialog;
    void InitializeDialog() override;
    void InitializeLg() override;
    // Shows the form with the fields and takes the answer back; always 1. When the program
    // ends while the form is up, the answer is to stop.
    int32_t ShowModal() override;
};

// Asks the question with a dialog of its own and leaves the answer in State (main thread).
// A dialog that could not be shown answers stop.
void AskClusterErrorQuestion(TXQVClusterErrorState& state);

// Makes every imaging thread ask through the dialog (the program's start-up does this);
// Unbind goes back to stopping at the first unreadable cluster.
void BindClusterErrorDialog();
void UnbindClusterErrorDialog();

} // namespace XQV
