/*
 * Adapts Qt's own widget dialog by finding its inner parts by object name; where a part is absent,
 * that adaptation is skipped. On accept, a name without a double quote goes to Qt, while one with
 * a quote is resolved here and kept in typed_, which ChosenFile prefers to Qt's selection. Both
 * routes ask Refusal first when saving. The first show fits the columns and starts watching the
 * Open button.
 */
#include "recovery/view/typed_name_file_dialog.h"

#include "appframe/forms/message_box.h"
#include "recovery/view/view_command.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace XQV {

QString TXTypedNameFileDialog::ChosenFile() const {
    return typed_.isEmpty() ? selectedFiles().value(0) : typed_;
}

void TXTypedNameFileDialog::accept() {
    // Forgets a quoted name from an earlier accept, which would otherwise hide the selection made
    // now.
    typed_.clear();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = edit ? edit->text() : QString();
    if (!text.contains(QLatin1Char('"'))) {
        // Qt takes the first selected file, a typed name resolved as here.
        if (!refused(selectedFiles().value(0)))
            QFileDialog::accept();
        return;
    }
    // In /home/a the name dq"card.bin becomes /home/a/dq"card.bin; an absolute path stays as
    // typed.
    QString path = directory().absoluteFilePath(text);
    if (QFileInfo(path).isDir()) {
        setDirectory(path);
        // The edit exists here, since the quote was read from it.
        edit->clear();
        return;
    }
    // With the suffix bin, dq"card becomes dq"card.bin. Only the last path part is searched for a
    // dot, so dots in folder names do not count.
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultSuffix();
    const QFileInfo file(path);
    // Follows the suffix step so that the refusal judges the final name.
    if (refused(file.absoluteFilePath()))
        return;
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
    // Skips QFileDialog::accept, which would read the quoted text as a list of names again.
    QDialog::accept();
}

bool TXTypedNameFileDialog::refused(const QString& file) {
    // Qt goes into a folder given as the name.
    if (acceptMode() != AcceptSave || !Refusal || file.isEmpty() || QFileInfo(file).isDir())
        return false;
    // No value lets the file through; even an empty text refuses it.
    const std::optional<QString> refusal = Refusal(file);
    if (!refusal)
        return false;
    ShowViewMessage(*refusal, XLoom::kIconWarning);
    return true;
}

QString TXTypedNameFileDialog::TypedExistingFile() const {
    if (acceptMode() != AcceptOpen || fileMode() == Directory)
        return QString();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = edit ? edit->text() : QString();
    if (text.isEmpty())
        return QString();
    // No default suffix is tried here, so the name must match the file in full.
    const QFileInfo file(directory().absoluteFilePath(text));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QPushButton* TXTypedNameFileDialog::openButton() const {
    auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

void TXTypedNameFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    // A dialog can be shown more than once; the fitting and the filter are needed once.
    if (fitted_)
        return;
    fitted_ = true;
    fitDetailColumns();
    // Qt enables Open only for a name it has already listed, which a full path to a file in
    // another folder is not until the folder has been read.
    if (QPushButton* open = openButton()) {
        open->installEventFilter(this);
        if (!open->isEnabled() && !TypedExistingFile().isEmpty())
            open->setEnabled(true);
    }
}

bool TXTypedNameFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange && watched == openButton()) {
        auto* open = static_cast<QPushButton*>(watched);
        // Enabling raises this event again, but the button is enabled by then, so the filter does
        // not loop.
        if (!open->isEnabled() && !TypedExistingFile().isEmpty())
            open->setEnabled(true);
    }
    return QFileDialog::eventFilter(watched, event);
}

void TXTypedNameFileDialog::fitDetailColumns() {
    auto* details = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    // Size, type and date as wide as their widest text, the name taking the rest.
    QHeaderView* header = details->header();
    // Otherwise the last column would take spare width meant for the name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

} // namespace XQV
