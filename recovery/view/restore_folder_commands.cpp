#include "recovery/view/restore_folder_commands.h"

#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "core/errors/error_codes.h"
#include "core/files/file_routines.h"
#include "core/text/format_safe.h"
#include "recovery/view/view_hooks.h"
#include "recovery/view/view_texts.h"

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
    const TXQVDriveSpace space = ViewHooks().DriveSpace(Folder);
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
    if (!DiskPath.isEmpty() && !Folder.isEmpty() && ViewHooks().OnSourceDisk(Folder, DiskPath)) {
        ShowViewMessage(SameDiskAsSourceText(), XLoom::kIconWarning);
        return;
    }
    TXQVCheckRestoreFolderCommand::Execute();
}

void TXQVDiskDisconnectedCommand::Execute() {
    ShowViewMessage(LgText(vtDiskDisconnected), XLoom::kIconError);
}

void TXQVWorkFailedCommand::Execute() {
    switch (Code) {
    case XCore::xecDeviceNotReady:
        ShowViewMessage(LgText(vtDiskDisconnected), XLoom::kIconError);
        break;
    case XCore::xecAccessDenied:
        ShowViewMessage(TwoLines(vtAccessDenied, vtAccessDeniedHint), XLoom::kIconError);
        break;
    default:
        ShowViewMessage(LgText(vtWorkFailed), XLoom::kIconError);
        break;
    }
}

QString SameDiskAsSourceText() {
    return TwoLines(vtSameDiskAsSource, vtChooseAnotherFolder);
}

} // namespace XQV
