/*
 * Works out which folders the new log must also remove because another installation made them. It
 * climbs from each place the log removes towards the home, collecting the folders passed, and
 * drops those already removed or that cannot be opened. What is left is matched against the folder
 * removals in the other installations' logs, and each match becomes a step at the front of the
 * log.
 */
#include "setup/engine/shared_folders.h"

#include "setup/actions/delete_roots.h"
#include "setup/actions/file_actions.h"
#include "setup/actions/install_folders.h"
#include "setup/base/checked_file.h"
#include "setup/base/string_functions.h"
#include "setup/base/xsys_utils.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"

#include "host/owned.h"

#include <algorithm>

namespace XInstall {

namespace {

// The folders the bound logs of Entries other than Log's own remove.
QStringList FoldersMadeByOthers(const QString& log, const QList<TXUninstallEntry>& entries) {
    QStringList folders;
    for (const TXUninstallEntry& entry : entries) {
        if (entry.Log == log)
            continue;
        host::Owned<TXUndo> other(host::Construct<TXUndo>());
        TXFileIdentity read;
        // A log that cannot be loaded, or that the guard below does not bind, vouches for no
        // folder, so a folder only it names is not added.
        if (!LoadUninstallLog(entry.Log, *other, &read))
            continue;
        const TXLogGuard guard(*other, entry.Log, read, entries);
        if (!guard.Bound())
            continue;
        for (int i = 0; i < other->Items().Count(); ++i)
            if (Exactly<TXUIDelFolderItem>(*other->Items().Items(i)))
                folders << UndoPlaceOf(*other->Items().Items(i));
    }
    return folders;
}

} // namespace

void ShareFoldersMadeByOthers(TXUndo& log, const QList<TXUninstallEntry>& entries) {
    if (log.AppItems()->Count() == 0)
        return;
    const QString home = WithTrailingSlash(PathValues().Home);
    // With an empty home or "/" as home, every absolute path would count as below it, so nothing
    // is shared.
    if (home.size() <= 1)
        return;
    QStringList removed;
    for (int i = 0; i < log.Items().Count(); ++i)
        removed << UndoPlaceOf(*log.Items().Items(i));
    // The folders below the home that hold what the log removes, the deepest first.
    QStringList holding;
    for (const QString& place : removed) {
        if (!IsInstallPath(place))
            continue;
        // For home /home/u/ and place /home/u/a/b/c this collects /home/u/a/b/ and /home/u/a/; the
        // strict size test leaves out the home itself.
        for (QString folder = ParentFolder(place);
             folder.size() > home.size() && folder.startsWith(home); folder = ParentFolder(folder))
            if (!holding.contains(folder))
                holding << folder;
    }
    // A parent's path is shorter than its child's, so sorting by length is enough to put children
    // first.
    std::sort(holding.begin(), holding.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList made;
    bool read = false;
    for (const QString& folder : holding) {
        if (removed.contains(folder) || !TXDeleteRoots::Reach(folder).IsOpen())
            continue;
        // The other logs are read at most once, and only when some folder gets this far.
        if (!read) {
            made = FoldersMadeByOthers(log.AppItems()->Items(0)->UILog, entries);
            read = true;
        }
        if (!made.contains(folder))
            continue;
        auto* step = host::Construct<TXUIDelFolderItem>();
        step->FolderName = folder;
        step->Section = isFile;
        // Inserting at 0 reverses the order: a/b/ then a/ leaves a/ first.
        log.Items().Insert(0, step);
    }
}

} // namespace XInstall
