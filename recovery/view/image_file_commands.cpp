#include "recovery/view/image_file_commands.h"

#include "appframe/language/language.h"
#include "core/files/file_routines.h"
#include "recovery/view/view_hooks.h"
#include "recovery/view/view_texts.h"

namespace XQV {

X_DEFINE_CLASS(TXQVSaveImageFileCommand)
X_DEFINE_CLASS(TXQVOpenImageFileCommand)

namespace {

// Runs the file dialog on FileName; True with the chosen name in FileName after a confirm.
// A failing dialog leaves FileName empty.
bool AskForImageFile(bool save, QString& fileName) {
    try {
        TXQVFileDialogRequest request{
            save, fileName, QStringLiteral("bin"),
            XCore::MakeFilterItem(XLoom::LgText(vtImageFiles), QStringLiteral("*.bin"))};
        // The copy never writes over a file, so the dialog takes no name that exists.
        request.NeverReplace = save;
        if (!ViewHooks().FileDialog(request))
            return false;
        fileName = request.FileName;
        return true;
    } catch (...) {
        fileName.clear();
        return false;
    }
}

} // namespace

void TXQVSaveImageFileCommand::Execute() {
    Flag = false;
    Flag = AskForImageFile(true, FileName);
}

void TXQVOpenImageFileCommand::Execute() {
    Flag = false;
    if (!FileName.isEmpty() && !XCore::IsExistingFile(FileName))
        FileName.clear();
    Flag = AskForImageFile(false, FileName);
}

} // namespace XQV
