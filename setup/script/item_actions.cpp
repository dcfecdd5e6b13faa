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

void AddDelFileUndo(TXUIItemList& undo, const TXUICustomItem& item, bool done,
                    const QString& path) {
    if (auto* del = UndoFor<TXUIDelFileItem>(item, done)) {
        del->FileName = path;
        undo.Add(del);
    }
}

void AddDelFolderUndo(TXUIItemList& undo, const TXUICustomItem& item, bool done,
                      const QString& path) {
    if (auto* del = UndoFor<TXUIDelFolderItem>(item, done)) {
        del->FolderName = path;
        undo.Add(del);
    }
}

// Undo items for the folders a step made, the outermost first, so that undoing the log
// backwards removes the innermost first; a folder that was there before stays.
void AddDelFoldersUndo(TXUIItemList& undo, const TXUICustomItem& item, bool done,
                       const QStringList& made) {
    for (const QString& folder : made)
        AddDelFolderUndo(undo, item, done, folder);
}

// Undo items for the keys a registry step made on the way to its own, outermost first:
// each goes only when it holds nothing by then.
void AddDelMadeKeysUndo(TXUIItemList& undo, const TXUICustomRegItem& item, bool done,
                        const QStringList& made) {
    for (const QString& key : made)
        if (auto* del = UndoFor<TXUIDelRegKeyItem>(item, done)) {
            del->KeyName = key;
            del->Options = optrFailIfExists;
            del->RootID = item.RootID;
            undo.Add(del);
        }
}

// The root a registry item uses, stored back so that its undo item names the same hive.
uint32_t UsedRoot(TXUICustomRegItem& item) {
    item.RootID = EffectiveRegRoot(item.RootID, InstallRunState().IsAdmin);
    return item.RootID;
}

} // namespace

bool TXUIFolderItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    const QStringList made = MissingFolders(FolderName);
    const bool done = CreateInstallFolder(FolderName);
    AddDelFoldersUndo(undo, *this, done, made);
    return done;
}

bool TXUIDelFolderItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return RemoveEmptyFolder(FolderName);
}

bool TXUIFileItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    QString target = FileName;
    const bool done =
        WriteItemFile(RuleOf(Options), ProtectedRelease, target, Data()->DataStream()->Data(),
                      Data()->Version(), Data()->TimeStamp());
    AddDelFileUndo(undo, *this, done, target);
    return done;
}

bool TXUITextFileItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    QString target = FileName;
    const bool done =
        WriteItemFile(RuleOf(Options), QString(), target, ContentText.toUtf8(), QString(), 0);
    AddDelFileUndo(undo, *this, done, target);
    return done;
}

bool TXUICopyFileItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    QString target = FileName;
    const bool done = CopyFileChecked(RuleOf(Options), target, SourceName);
    AddDelFileUndo(undo, *this, done, target);
    return done;
}

bool TXUIDelFileItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return DeleteInstalledFile(FileName);
}

bool TXUICopyFilesItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    // Each copied file gets an undo of its own: deleting by the masks would also take the
    // user's own files that match them.
    QStringList copied;
    const bool done = CopyFiles(RuleOf(Options), FolderName, SourceFolder, SplitMasks(Filter),
                                IncludeSubFolders, &copied);
    for (const QString& file : copied)
        AddDelFileUndo(undo, *this, done, file);
    return done;
}

bool TXUIDelFilesItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return DeleteFiles(FolderName, SplitMasks(Filter), IncludeSubFolders);
}

bool TXUIRenameFileItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    QString target = FileName;
    return RenameFileChecked(RuleOf(Options), target, SourceName);
}

bool TXUIRenameFilesItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return RenameFiles(RuleOf(Options), FolderName, SplitMasks(Filter), SplitMasks(SourceFilter),
                       IncludeSubFolders);
}

bool TXUIGroupItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    const QStringList made = MissingFolders(SpecialFolderChild(FolderID, GroupName));
    QString path;
    const bool done = CreateGroupFolder(FolderID, GroupName, path);
    AddDelFoldersUndo(undo, *this, done, made);
    return done;
}

bool TXUIDelGroupItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return RemoveGroupFolder(FolderID, GroupName);
}

bool TXUIIconItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    // Without a desktop of the user's own there is no shortcut to make on it, as when he asks
    // for none.
    if ((IsDesktop && !InstallRunState().CreateDesktopShortcut) || IsWithoutDesktop(FolderID))
        return true;
    QString path;
    const bool done = CreateShortcut(FolderID, LinkName, Description, FileName, Parameters,
                                     WorkingFolder, IconIndex, path);
    AddDelFileUndo(undo, *this, done, path);
    return done;
}

bool TXUIDelIconItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return DeleteShortcut(FolderID, LinkName);
}

bool TXUIXIniItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return false;
}

bool TXUIRegKeyItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    if (KeyName.trimmed().isEmpty())
        return false;
    // A key that was there before the installation is not the installation's to delete.
    const uint32_t root = UsedRoot(*this);
    QStringList made = MissingRegKeys(root, KeyName);
    const bool existed = made.isEmpty();
    if (!existed)
        made.removeLast();
    const bool done = CreateRegKey(root, KeyName);
    AddDelMadeKeysUndo(undo, *this, done, made);
    if (auto* del = UndoFor<TXUIDelRegKeyItem>(*this, done && !existed)) {
        del->KeyName = KeyName;
        del->Options = Options;
        del->RootID = RootID;
        undo.Add(del);
    }
    return done;
}

bool TXUIDelRegKeyItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    if (KeyName.trimmed().isEmpty())
        return false;
    // A key made on the way to the installation's own goes only when nothing is left in it.
    if (Options == optrFailIfExists)
        return DeleteEmptyRegKey(UsedRoot(*this), KeyName);
    return DeleteRegKey(UsedRoot(*this), KeyName);
}

bool TXUIRegValItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    if (KeyName.trimmed().isEmpty())
        return false;
    const uint32_t root = UsedRoot(*this);
    const QStringList made = MissingRegKeys(root, KeyName);
    bool done = false;
    try {
        done = WriteRegValue(root, KeyName, ValueName, static_cast<TXRegValueKind>(ValueType),
                             Value, Options == optrFailIfExists);
    } catch (...) {
        done = false;
    }
    AddDelMadeKeysUndo(undo, *this, done, made);
    if (auto* del = UndoFor<TXUIDelRegValItem>(*this, done)) {
        del->ValueName = ValueName;
        del->KeyName = KeyName;
        del->Options = optrNone;
        del->RootID = RootID;
        undo.Add(del);
    }
    return done;
}

bool TXUIDelRegValItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    if (KeyName.trimmed().isEmpty())
        return false;
    return DeleteRegValue(UsedRoot(*this), KeyName, ValueName);
}

bool TXUIExecuteItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return RunInstallProgram(FileName, Parameters, WorkingFolder, RunMinimized);
}

bool TXUISysProfilesItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return WriteProfileEntry(static_cast<TXProfileKind>(ProfileType), SectionName, KeyName, Value,
                             FileName);
}

bool TXUIMessageItem::Execute(TXUIItemList& undo) {
    TXUICustomItem::Execute(undo);
    return SendInstallMessage(MsgName, WndMsg, WndClass, WndTitle, uint64_t(int64_t(wParam)),
                              lParam, static_cast<TXMessageMode>(Options), int(Timeout), Broadcast);
}

} // namespace XInstall
