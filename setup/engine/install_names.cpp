#include "setup/engine/install_names.h"

#include "setup/actions/install_folders.h"
#include "setup/actions/shell_actions.h"
#include "setup/base/string_functions.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"
#include "setup/engine/ui_engine.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <utility>

namespace XInstall {

namespace {

// The installation folder of the run, Folder while it stands.
class InstallFolderAs {
public:
    explicit InstallFolderAs(const QString& folder)
        : saved_(std::exchange(InstallRunState().InstallFolder, folder)) {}
    ~InstallFolderAs() { InstallRunState().InstallFolder = saved_; }
    InstallFolderAs(const InstallFolderAs&) = delete;
    InstallFolderAs& operator=(const InstallFolderAs&) = delete;

private:
    QString saved_;
};

// The menu or autostart folder Item puts an entry or group in, when it runs in this
// installation; empty for any other item. A desktop shortcut is left out: without a desktop
// of the user's own it is not made at all.
QString EntryFolderOf(const TXUICustomItem& item) {
    const auto* entry = dynamic_cast<const TXUICustomGroupItem*>(&item);
    if (!entry || !IsEntryFolderID(entry->FolderID) || !item.CanRun())
        return {};
    if (const auto* icon = Exactly<TXUIIconItem>(item);
        icon && icon->IsDesktop && !InstallRunState().CreateDesktopShortcut)
        return {};
    return SpecialFolderPath(entry->FolderID);
}

} // namespace

TXInstallNames InstallNamesFor(const TXInstall& script, const QString& folder) {
    const QString own = WithTrailingSlash(folder);
    const InstallFolderAs scope(own);
    TXInstallNames names;
    TXUIAppCollection* apps = script.AppItems();
    for (int i = 0; i < apps->Count(); ++i)
        if (const TXUIAppItem* app = apps->Items(i); app->optSaveLog)
            names.Commands << ApplyStringFunctions(app->UIExe) << ApplyStringFunctions(app->UILog);
    const auto below = [&](QStringList& list, const QString& text) {
        const QString path = ApplyStringFunctions(text);
        if (IsBelowFolder(path, own))
            list << path;
    };
    const TXUIItemList& items = script.Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TXUICustomItem& item = *items.Items(i);
        if (Exactly<TXUIFileItem>(item) || Exactly<TXUITextFileItem>(item) ||
            Exactly<TXUICopyFileItem>(item) || Exactly<TXUIRenameFileItem>(item))
            below(names.Files, static_cast<const TXUICustomFileItem&>(item).FileName);
        else if (auto* made = Exactly<TXUIFolderItem>(item))
            below(names.Folders, made->FolderName);
        else if (auto* copied = Exactly<TXUICopyFilesItem>(item))
            below(names.Folders, copied->FolderName);
        else if (const QString entries = EntryFolderOf(item);
                 !entries.isEmpty() && !names.EntryFolders.contains(entries))
            names.EntryFolders << entries;
    }
    return names;
}

} // namespace XInstall
