/*
 * Chooses the restore folder, checks it and words the messages for refusals and failures. The
 * commands that choose or check clear Flag first and set it only at the end of the good path, so
 * an early return reads as failure. The check against a disk asks where the folder lies and only
 * then hands over to the plain check, which creates it. Dialogs and disk facts come from
 * ViewHooks, so replaced hooks change what these commands see.
 */
#include "recovery/view/restore_folder_commands.h"

#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "core/errors/error_codes.h"
#include "core/files/file_routines.h"
#include "core/text/format_safe.h"
#include "recovery/files/failure_texts.h"
#include "recovery/view/view_hooks.h"
#include "recovery/view/view_texts.h"

#include <QDir>

namespace XQV {

X_DEFINE_CLASS(TXQVSelectRestoreFolderCommand)
X_DEFINE_CLASS(TXQVCheckRestoreFolderCommand)
X_DEFINE_CLASS(TXQVCheckDiskAndRestoreFolderCommand)
X_DEFINE_CLASS(TXQVDiskDisconnectedCommand)
X_DEFINE_CLASS(TXQVWorkFailedCommand)

using XLoom::LgText;

namespace {

QString TwoLines(uint32_t first, uint32_t second) {
    return LgText(first) + QStringLiteral("\r\n") + LgText(second);
}

} // namespace

void TXQVSelectRestoreFolderCommand::Execute() {
    Flag = false;
    Folder.clear();
    try {
        const QString text = LgText(vtRestoreFolder);
        QString chosen;
        // A confirm without a folder counts as a cancel, so Flag is true only with a folder set.
        // An exception ends the same way.
        if (ViewHooks().FolderDialog(text, text, Source, chosen) && !chosen.isEmpty()) {
            Folder = XCore::AddPathDelimiter(chosen);
            Flag = true;
        }
    } catch (...) {
    }
}

void TXQVCheckRestoreFolderCommand::Execute() {
    Flag = false;
    if (!XCore::SafeForceDirectories(Folder)) {
        ShowViewMessage(XCore::FormatSafe(LgText(vtCannotCreateFolder), {Folder}),
                        XLoom::kIconWarning);
        return;
    }
    // Measured after the creation because the hook expects an existing folder. The folder stays
    // behind when the room is too small.
    const TXQVDriveSpace space = ViewHooks().DriveSpace(Folder);
    // An exact fit passes: 1000 free bytes are enough for 1000 required, 999 are not.
    if (space.FreeBytes < RequiredSize) {
        ShowViewMessage(
            XCore::FormatSafe(TwoLines(vtNotEnoughSpace, vtChooseAnotherFolder), {space.Drive}),
            XLoom::kIconWarning);
        return;
    }
    Flag = true;
}

void TXQVCheckDiskAndRestoreFolderCommand::Execute() {
    Flag = false;
    // Tested before the folder is created: creating it would already write to the medium.
    const QString refusal =
        DiskPath.isEmpty() || Folder.isEmpty()
            ? QString()
            : SourceRefusalText(ViewHooks().SourcePlace(Folder, DiskPath), TXQVTarget::Folder);
    if (!refusal.isEmpty()) {
        ShowViewMessage(refusal, XLoom::kIconWarning);
        return;
    }
    // Sets Flag itself, so nothing may set it after this call.
    TXQVCheckRestoreFolderCommand::Execute();
}

void TXQVDiskDisconnectedCommand::Execute() {
    ShowViewMessage(LgText(vtDiskDisconnected), XLoom::kIconError);
}

void TXQVWorkFailedCommand::Execute() {
    // A device that is not ready wins over any text the error carries.
    QString text = Error.Code == XCore::xecDeviceNotReady ? LgText(vtDiskDisconnected)
                   : Error.Text.isEmpty()                 ? LgText(vtWorkFailed)
                                                          : FailureMessage(Error, Folder);
    // Zero is a real count: 0 of 5 restored adds the line, while -1 leaves it out.
    if (Restored >= 0)
        text += QStringLiteral("\r\n") +
                XCore::FormatSafe(LgText(vtRestoredCount),
                                  {Restored, Checked, QDir::cleanPath(Folder)});
    ShowViewMessage(text, XLoom::kIconError);
}

QString SourceRefusalText(host::TargetPlace place, TXQVTarget target) {
    const bool folder = target == TXQVTarget::Folder;
    // An image file is a file, not a folder: its refusal asks for another place.
    const uint32_t choose = folder ? vtChooseAnotherFolder : vtChooseAnotherPlace;
    switch (place) {
    case host::TargetPlace::Elsewhere:
        break;
    case host::TargetPlace::OnSource:
        return TwoLines(folder ? vtSameDiskAsSource : vtFileOnSource, choose);
    case host::TargetPlace::Untraceable:
        return TwoLines(folder ? vtUntraceableFolder : vtUntraceableFile, choose);
    }
    // The empty text means no objection, and the disk check goes on only with it.
    return QString();
}

} // namespace XQV
