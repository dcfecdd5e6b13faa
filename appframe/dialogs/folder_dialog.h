#pragma once
// The folder dialog: the user picks a folder in the file system's tree, or makes a new one in
// it. The caller sets the caption and the instruction in Options(), may set a folder to start
// at in Data(), executes the dialog and, when it returned 1, reads Data()->Folder (always
// with a trailing "/" after a confirmed choice).
#include "appframe/dialogs/folder_form.h"
#include "appframe/dialogs/generic_dialog.h"

namespace XLoom {

class TXFolderDialog : public TXDialog<TXFolderDialogOptions, TXFolderDialogData, TXFolderFrm> {
    X_OBJECT(TXFolderDialog, TXFormDialog)
protected:
    using TXDialog::TXDialog;
    void InitializeDialog() override;
    TXFolderFrm* CreateForm() override;
};

} // namespace XLoom
