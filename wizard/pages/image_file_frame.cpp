/*
 * Keeps a running log in a read-only text box and writes it to a text file on request.
 * InitializeFrame builds the box and its button; after that LogNotification fills or empties the
 * log, and InitData turns the button on or off. A click runs SaveLogBtnClick, which asks for a
 * file name, checks its folder against the disk being read and passes LogLines to SaveLines. The
 * text box is the log's one store, so the saved file holds what the box holds when it is written.
 */
#include "wizard/pages/image_file_frame.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "appframe/window/event_path.h"
#include "core/files/file_routines.h"
#include "host/exceptions.h"
#include "host/file_replacement.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/view/view_command.h"
#include "recovery/view/view_hooks.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/pages/image_file_texts.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <cerrno>
#include <cstring>

namespace XQV {

X_DEFINE_CLASS(TXQVImageFileFrm)

using namespace XLoom;

namespace {

// Writes Lines as UTF-8 with a byte-order mark into a new file beside FileName, which then
// replaces it; raises the file error of a file that cannot be made or written.
void SaveLines(const QStringList& lines, const QString& fileName) {
    // The content is put together in memory first: the lines "a" and "b" give the three mark bytes
    // and "a\nb\n", 7 bytes in all, and an empty list gives the mark alone.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    host::Owned<host::FileStream> file(host::CreateReplacementFile(fileName));
    // Stays false until WriteBuffer has returned.
    bool written = false;
    try {
        file->WriteBuffer(bytes.constData(), bytes.size());
        written = true;
    } catch (...) {
        // The unfinished file is closed off as failed before the exception goes on, so that it
        // does not take the place of FileName.
        host::FinishReplacementFile(file.get(), fileName, false);
        throw;
    }
    if (!host::FinishReplacementFile(file.get(), fileName, written)) {
        // Copied at once, since building the message below may change errno.
        const int error = errno;
        throw host::EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                      .arg(fileName, QString::fromLocal8Bit(std::strerror(error))),
                                  error);
    }
}

} // namespace

void TXQVImageFileFrm::InitializeFrame() {
    TXCustomQVFrame::InitializeFrame();
    // clang-format off
    statusGroupBox_ = rows_.Add<TXGroupBox>(this, {"StatusGroupBox", {8, 12, 608, 336}, alClient, akLeft | akTop, itStatus});
    // The log stays stretched with its box.
    statusLog_ = rows_.Add<QPlainTextEdit>(statusGroupBox_, {"StatusLog", {12, 24, 584, 269}, alNone, akLeft | akTop | akRight | akBottom});
    saveLogBtn_ = rows_.Add<TXButton>(statusGroupBox_, {"SaveLogBtn", ButtonAt(496, 301, 100), alNone, akRight | akBottom, itSaveLog});
    // clang-format on
    rows_.SetTabOrder();
    statusLog_->setReadOnly(true);
    statusLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    statusLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ConnectGuarded(saveLogBtn_.data(), &QAbstractButton::clicked, this,
                   [this] { SaveLogBtnClick(); });
}

void TXQVImageFileFrm::InitializeLg() {
    // Before InitializeFrame has made the controls there is nothing to caption.
    if (statusGroupBox_)
        rows_.SetCaptions();
}

QStringList TXQVImageFileFrm::LogLines() const {
    QStringList lines;
    for (QTextBlock block = statusLog_->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    // An empty document still has one empty block, which would be saved as a blank line. A log
    // whose one line is empty counts as empty too.
    if (lines.size() == 1 && lines.front().isEmpty())
        lines.clear();
    return lines;
}

QString TXQVImageFileFrm::SaveLogFilter() const {
    return XCore::JoinFilters({XCore::MakeFilterItem(LgText(itTextFiles), QStringLiteral("*.txt")),
                               XCore::MakeFilterItem(LgText(itAllFiles), QStringLiteral("*.*"))});
}

void TXQVImageFileFrm::InitData(XCore::IXNotification* notification) {
    if (auto* save = dynamic_cast<TXQVDialogInitPageDataSaveAspect*>(notification->GetAspect()))
        saveLogBtn_->setEnabled(save->Saved);
}

void TXQVImageFileFrm::LogNotification(XCore::IXNotification* notification) {
    XCore::TXObject* aspect = notification->GetAspect();
    if (dynamic_cast<XCore::TXLogClearAspect*>(aspect))
        statusLog_->clear();
    else if (auto* line = dynamic_cast<XCore::TXLogStringAspect*>(aspect))
        statusLog_->appendPlainText(line->Line);
}

void TXQVImageFileFrm::SaveLogBtnClick() {
    TXQVFileDialogRequest request;
    request.Save = true;
    request.DefaultExt = QStringLiteral("txt");
    request.Filter = SaveLogFilter();
    // A cancelled dialog or an empty name ends the click with nothing written.
    if (!ViewHooks().FileDialog(request) || request.FileName.isEmpty())
        return;
    // Nothing is written to the disk being copied.
    const QString source = Engine() ? Engine()->DataGear()->GetDiskName() : QString();
    // The folder is looked up, not the file, which need not exist yet: for "C:/logs/run.txt" that
    // is "C:/logs". Without an engine or a disk name there is nothing to compare, and the refusal
    // stays empty.
    const QString refusal =
        source.isEmpty()
            ? QString()
            : SourceRefusalText(
                  ViewHooks().SourcePlace(QFileInfo(request.FileName).absolutePath(), source),
                  TXQVTarget::File);
    if (!refusal.isEmpty()) {
        ShowViewMessage(refusal, kIconWarning);
        return;
    }
    try {
        SaveLines(LogLines(), request.FileName);
    } catch (const host::Exception& error) {
        ShowViewMessage(error.Message(), kIconError);
    }
}

} // namespace XQV
