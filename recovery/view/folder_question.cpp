#include "recovery/view/folder_question.h"

#include "core/files/file_routines.h"

#include <QApplication>
#include <QFileDialog>

namespace XQV {

bool AskForFolder(const QString& caption, const QString& instruction, QString& folder) {
    Q_UNUSED(instruction);
    const QString chosen =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    if (chosen.isEmpty())
        return false;
    folder = XCore::AddPathDelimiter(chosen);
    return true;
}

} // namespace XQV
