/*
 * Publishes the folder dialog's Folder property, so that it can be reached by name.
 */
#include "appframe/dialogs/custom_folder_dialog.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomFolderDialog)

void TXCustomFolderDialog::DescribeProperties(host::PropertyList& list) {
    list.Add("Folder", &TXCustomFolderDialog::Folder, &TXCustomFolderDialog::SetFolder);
}

} // namespace XLoom
