// What each script item does when it runs, on the installer's action layer, and the item
// that undoes it.
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/shell_actions.h"
#include "setup/actions/system_actions.h"
#include "setup/base/xerrors.h"

namespace XInstall {

namespace {

TXOverwriteRule RuleOf(TXUIFileOptions options) {
    return static_cast<TXOverwriteRule>(options);
}

// A new undo item of class U for Item, or nothing when the item keeps no undo.
template <typename U> U* UndoFor(const TXUICustomItem& item, bool done) {
    if (!done || !item.SaveUndo)
        return nullptr;
    return static_cast<U*>(item.NewUndoItem(U::StaticClass()));
}

TXUICustomItem* DelFileUndo(const TXUICustomItem& item, bool done, const QString& path) {
    auto* undo = UndoFor<TXUIDelFileItem>(item, done);
    if (undo)
        undo->FileName = path;
    return undo;
}

TXUICustomItem* DelFolderUndo(const TXUICustomItem& item, bool done, const QString& path) {
    auto* undo = UndoFor<TXUIDelFolderItem>(item, done);
    if (undo)
        undo->FolderName = path;
    return undo;
}

// The root a registry item uses, stored back so that its undo item names the same hive.
uint32_t UsedRoot(TXUICustomRegItem& item) {
    item.RootID = EffectiveRegRoot(item.RootID, InstallRunState().IsAdmin);
    return item.RootID;
}

} // namespace

bool TXUIFolderItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    const bool done = CreateInstallFolder(FolderName);
    undoItem = DelFolderUndo(*this, done, FolderName);
    return done;
}

bool TXUIDelFolderItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return RemoveEmptyFolder(FolderName);
}

bool TXUIFileItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    QString target = FileName;
    const bool done =
        WriteItemFile(RuleOf(Options), ProtectedRelease, target, Data()->DataStream()->Data(),
                      Data()->Version(), Data()->TimeStamp());
    undoItem = DelFileUndo(*this, done, target);
    return done;
}

bool TXUITextFileItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    QString target = FileName;
    const bool done =
        WriteItemFile(RuleOf(Options), QString(), target, ContentText.toUtf8(), QString(), 0);
    undoItem = DelFileUndo(*this, done, target);
    return done;
}

bool TXUICopyFileItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    QString target = FileName;
    const bool done = CopyFileChecked(RuleOf(Options), target, SourceName);
    undoItem = DelFileUndo(*this, done, target);
    return done;
}

bool TXUIDelFileItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return DeleteInstalledFile(FileName);
}

bool TXUICopyFilesItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    const bool done =
        CopyFiles(RuleOf(Options), FolderName, SourceFolder, SplitMasks(Filter), IncludeSubFolders);
    if (auto* undo = UndoFor<TXUIDelFilesItem>(*this, done)) {
        undo->FolderName = FolderName;
        undo->Filter = Filter;
        undo->IncludeSubFolders = IncludeSubFolders;
        undoItem = undo;
    }
    return done;
}

bool TXUIDelFilesItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return DeleteFiles(FolderName, SplitMasks(Filter), IncludeSubFolders);
}

bool TXUIRenameFileItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    QString target = FileName;
    return RenameFileChecked(RuleOf(Options), target, SourceName);
}

bool TXUIRenameFilesItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return RenameFiles(RuleOf(Options), FolderName, SplitMasks(Filter), SplitMasks(SourceFilter),
                       IncludeSubFolders);
}

bool TXUIGroupItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    QString path;
    const bool done = CreateGroupFolder(FolderID, GroupName, path);
    undoItem = DelFolderUndo(*this, done, path);
    return done;
}

bool TXUIDelGroupItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return RemoveGroupFolder(FolderID, GroupName);
}

bool TXUIIconItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    if (IsDesktop && !InstallRunState().CreateDesktopShortcut)
        return true;
    QString path;
    const bool done = CreateShortcut(FolderID, LinkName, Description, FileName, Parameters,
                                     WorkingFolder, IconIndex, path);
    undoItem = DelFileUndo(*this, done, path);
    return done;
}

bool TXUIDelIconItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return DeleteShortcut(FolderID, LinkName);
}

bool TXUIXIniItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return false;
}

bool TXUIRegKeyItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    if (KeyName.trimmed().isEmpty())
        return false;
    const bool done = CreateRegKey(UsedRoot(*this), KeyName);
    if (auto* undo = UndoFor<TXUIDelRegKeyItem>(*this, done)) {
        undo->KeyName = KeyName;
        undo->Options = Options;
        undo->RootID = RootID;
        undoItem = undo;
    }
    return done;
}

bool TXUIDelRegKeyItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    if (KeyName.trimmed().isEmpty())
        return false;
    return DeleteRegKey(UsedRoot(*this), KeyName);
}

bool TXUIRegValItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    if (KeyName.trimmed().isEmpty())
        return false;
    bool done = false;
    try {
        done = WriteRegValue(UsedRoot(*this), KeyName, ValueName,
                             static_cast<TXRegValueKind>(ValueType), Value,
                             Options == optrFailIfExists);
    } catch (...) {
        done = false;
    }
    if (auto* undo = UndoFor<TXUIDelRegValItem>(*this, done)) {
        undo->ValueName = ValueName;
        undo->KeyName = KeyName;
        undo->Options = optrNone;
        undo->RootID = RootID;
        undoItem = undo;
    }
    return done;
}

bool TXUIDelRegValItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    if (KeyName.trimmed().isEmpty())
        return false;
    return DeleteRegValue(UsedRoot(*this), KeyName, ValueName);
}

bool TXUIExecuteItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return RunInstallProgram(FileName, Parameters, WorkingFolder, RunMinimized);
}

bool TXUISysProfilesItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return WriteProfileEntry(static_cast<TXProfileKind>(ProfileType), SectionName, KeyName, Value,
                             FileName);
}

bool TXUIMessageItem::Execute(TXUICustomItem*& undoItem) {
    TXUICustomItem::Execute(undoItem);
    return SendInstallMessage(MsgName, WndMsg, WndClass, WndTitle, uint64_t(int64_t(wParam)),
                              lParam, static_cast<TXMessageMode>(Options), int(Timeout), Broadcast);
}

} // namespace XInstall
