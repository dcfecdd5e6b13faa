#include "recovery/view/view_hooks.h"

#include "appframe/language/language.h"
#include "core/text/format_safe.h"
#include "core/volume/disk_info.h"
#include "recovery/view/folder_question.h"
#include "recovery/view/typed_name_file_dialog.h"
#include "recovery/view/view_texts.h"

#include <QApplication>
#include <QFileInfo>
#include <QStorageInfo>

namespace XQV {

namespace {

// An image copy never replaces a file, so a name taken by anything, a link that leads
// nowhere included, is refused where it is chosen rather than failing the copy.
std::optional<QString> RefuseExistingFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    return XCore::FormatSafe(XLoom::LgText(vtImageFileExists), {info.fileName()});
}

bool RunFileDialog(TXQVFileDialogRequest& request) {
    TXTypedNameFileDialog dialog(QApplication::activeWindow());
    // The dialog creates, renames and deletes nothing: the medium the program recovers from
    // may be among the folders it shows (the desktop's own dialog would allow it).
    dialog.setOptions(QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.DefaultExt);
    dialog.setNameFilters(NameFiltersOf(request.Filter));
    if (request.NeverReplace) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.Refusal = &RefuseExistingFile;
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return false;
    request.FileName = dialog.ChosenFile();
    return true;
}

TXQVDriveSpace ReadDriveSpace(const QString& folder) {
    XCore::TXDiskInfoRecord facts;
    facts.ReadVolume(folder);
    const QStorageInfo storage(folder);
    return TXQVDriveSpace{storage.isValid() ? storage.rootPath() : folder, facts.FreeBytes};
}

} // namespace

TXQVViewHooks DefaultViewHooks() {
    return TXQVViewHooks{&RunFileDialog, &AskForFolder, &ReadDriveSpace, &host::PlaceOfTarget};
}

TXQVViewHooks& ViewHooks() {
    static TXQVViewHooks hooks = DefaultViewHooks();
    return hooks;
}

QStringList NameFiltersOf(const QString& filter) {
    // Entries alternate between the shown text and its masks; Qt shows the text, which
    // already names the masks in brackets.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters;
}

} // namespace XQV
