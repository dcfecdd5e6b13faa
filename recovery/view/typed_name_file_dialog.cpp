#include "recovery/view/typed_name_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace XQV {

QString TXTypedNameFileDialog::ChosenFile() const {
    return typed_.isEmpty() ? selectedFiles().value(0) : typed_;
}

void TXTypedNameFileDialog::accept() {
    typed_.clear();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = edit ? edit->text() : QString();
    if (!text.contains(QLatin1Char('"'))) {
        QFileDialog::accept();
        return;
    }
    QString path = directory().absoluteFilePath(text);
    if (QFileInfo(path).isDir()) {
        setDirectory(path);
        edit->clear();
        return;
    }
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultSuffix();
    const QFileInfo file(path);
    // The dialog's own questions, in the words Qt gives them.
    if (acceptMode() == AcceptOpen && !file.isFile()) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                .arg(file.fileName()));
        return;
    }
    if (acceptMode() == AcceptSave && file.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(
            this, windowTitle(),
            tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    typed_ = file.absoluteFilePath();
    QDialog::accept();
}

} // namespace XQV
