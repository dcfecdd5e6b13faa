#include "recovery/view/folder_question.h"

#include "appframe/dialogs/folder_dialog.h"
#include "host/owned.h"

namespace XQV {

bool AskForFolder(const QString& caption, const QString& instruction, QString& folder) {
    host::Owned<XLoom::TXFolderDialog> dialog(host::Construct<XLoom::TXFolderDialog>());
    dialog->Options()->SetCaption(caption);
    dialog->Options()->SetInstruction(instruction);
    dialog->Data()->SetFolder(folder);
    if (dialog->Execute() != 1)
        return false;
    folder = dialog->Data()->Folder();
    return true;
}

} // namespace XQV
