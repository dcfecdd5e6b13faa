#include "recovery/view/folder_question.h"

#include "appframe/dialogs/folder_dialog.h"
#include "host/owned.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/view/view_hooks.h"

namespace XQV {

bool AskForFolder(const QString& caption, const QString& instruction, const QString& source,
                  QString& folder) {
    host::Owned<XLoom::TXFolderDialog> dialog(host::Construct<XLoom::TXFolderDialog>());
    dialog->Options()->SetCaption(caption);
    dialog->Options()->SetInstruction(instruction);
    if (!source.isEmpty())
        // A new folder on a card takes one of the free clusters where deleted photos lie.
        dialog->Options()->SetNewFolderRefusal([source](const QString& parent) {
            return SourceRefusalText(ViewHooks().SourcePlace(parent, source), TXQVTarget::Folder);
        });
    dialog->Data()->SetFolder(folder);
    if (dialog->Execute() != 1)
        return false;
    folder = dialog->Data()->Folder();
    return true;
}

} // namespace XQV
