/*
 * Supplies the options, data and form that the generic dialog then drives.
 */
#include "appframe/dialogs/folder_dialog.h"

namespace XLoom {

X_DEFINE_CLASS(TXFolderDialog)

void TXFolderDialog::InitializeDialog() {
    SetOptions(host::Construct<TXFolderDialogOptions>());
    SetData(host::Construct<TXFolderDialogData>());
}

TXFolderFrm* TXFolderDialog::CreateForm() {
    // With LazyForm on, this runs anew after each hiding has released the form.
    return host::Construct<TXFolderFrm>();
}

} // namespace XLoom
