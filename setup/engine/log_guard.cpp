#include "setup/engine/log_guard.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xsys_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

// Path itself (not what a link there points at) belongs to the user running the program.
bool OwnedByUs(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(WithoutTrailingSlash(path)).constData(), &st) == 0 &&
           st.st_uid == ::geteuid();
}

// The folder the log's application names as its own, when the log lies below it and the
// folder may hold an installation of the user's (see the header); empty otherwise, with the
// folder check's verdict in Refusal when that is why.
QString ClaimedFolder(const TXUIAppItem& app, const QString& logFile, const TXFileIdentity& read,
                      TXFolderCheck& refusal) {
    const QString folder = WithTrailingSlash(app.Folder);
    if (!IsInstallPath(folder) || !IsInstallPath(logFile) || !IsBelowFolder(logFile, folder))
        return {};
    refusal = CheckInstallFolder(folder);
    // A hidden folder is no installation's, as a shared one is not: the log claiming it is
    // told as one that does not lie where its installation put it.
    if (refusal == TXFolderVerdict::Hidden)
        refusal = {TXFolderVerdict::Shared, folder};
    if (refusal != TXFolderVerdict::Usable)
        return {};
    // No link from the folder down to the log, the log itself included.
    QString current = WithoutTrailingSlash(folder);
    for (const QString& part : logFile.mid(folder.size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        if (IsSymbolicLink(current))
            return {};
    }
    if (!OwnedByUs(folder) || !read.Known() || OwnFileIdentityAt(logFile) != read)
        return {};
    return folder;
}

// The entry that names LogFile and records Folder as its installation's; null when none.
const TXUninstallEntry* EntryOf(const QString& logFile, const QString& folder,
                                const QList<TXUninstallEntry>& entries) {
    for (const TXUninstallEntry& entry : entries)
        if (entry.Log == logFile && entry.Folder == folder)
            return &entry;
    return nullptr;
}

} // namespace

TXLogGuard::TXLogGuard(const TXUndo& log, const QString& logFile, const TXFileIdentity& read,
                       const QList<TXUninstallEntry>& entries) {
    if (log.AppItems()->Count() == 0)
        return;
    const QString folder = ClaimedFolder(*log.AppItems()->Items(0), logFile, read, refusal_);
    if (folder.isEmpty())
        return;
    const TXUninstallEntry* entry = EntryOf(logFile, folder, entries);
    if (!entry)
        return;
    // The uninstaller the entry starts lies where no other user may change it either.
    const QString uninstallFolder = ParentFolder(entry->Uninstaller);
    if (IsInstallPath(uninstallFolder)) {
        refusal_ = CheckFolderRule(uninstallFolder);
        if (refusal_ != TXFolderVerdict::Usable)
            return;
    }
    const TXInstallPlaces places = TXInstallPlaces::Checked(
        QString(), ParentFolder(entry->Uninstaller), entry->Root, entry->Key, entry->SettingsKeys);
    places_ = places;
    places_.OwnFolder = folder;
}

bool TXLogGuard::IsUndoClass(const TXUICustomItem& item) {
    return Exactly<TXUIDelFileItem>(item) || Exactly<TXUIDelFilesItem>(item) ||
           Exactly<TXUIDelFolderItem>(item) || Exactly<TXUIDelGroupItem>(item) ||
           Exactly<TXUIDelIconItem>(item) || Exactly<TXUIDelXIniItem>(item) ||
           Exactly<TXUIDelRegValItem>(item) || Exactly<TXUIDelRegKeyItem>(item);
}

bool TXLogGuard::Accepts(const TXUICustomItem& item, QString* place) const {
    if (!Bound() || !IsUndoClass(item)) {
        if (place)
            *place = item.ClassName();
        return false;
    }
    return places_.Accepts(item, place);
}

} // namespace XInstall
