/*
 * Publishes the values of the folder dialog's options and data by name, each through its getter
 * and setter.
 */
#include "appframe/dialogs/folder_dialog_data.h"

#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXFolderDialogOptions)
X_DEFINE_CLASS_PROPS(TXFolderDialogData)

void TXFolderDialogOptions::DescribeProperties(host::PropertyList& list) {
    // NewFolderRefusal, a callback, is not listed and is reached only through its accessors.
    list.Add("Caption", &TXFolderDialogOptions::Caption, &TXFolderDialogOptions::SetCaption);
    list.Add("Instruction", &TXFolderDialogOptions::Instruction,
             &TXFolderDialogOptions::SetInstruction);
}

void TXFolderDialogData::DescribeProperties(host::PropertyList& list) {
    list.Add("Folder", &TXFolderDialogData::Folder, &TXFolderDialogData::SetFolder);
}

} // namespace XLoom
