#include "setup/engine/log_guard.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xsys_utils.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <QFile>
#include <cerrno>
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

// The program running: the file /proc names as its executable.
TXFileIdentity RunningProgram() {
    struct stat status {};
    if (::stat("/proc/self/exe", &status) != 0)
        return {};
    return {uint64_t(status.st_dev), uint64_t(status.st_ino)};
}

// Whether the program at Path is the one running, or nothing is there any more (an
// uninstallation ended right after deleting it).
bool RunningOrGone(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        return true;
    const TXFileIdentity running = RunningProgram();
    return running.Known() && OwnFileIdentityAt(path) == running;
}

} // namespace

TXLogGuard::TXLogGuard(const TXUndo& log, const QString& logFile, const TXFileIdentity& read,
                       const QList<TXUninstallEntry>& entries) {
    if (log.AppItems()->Count() == 0)
        return;
    const QString folder = ClaimedFolder(*log.AppItems()->Items(0), logFile, read, refusal_);
    if (folder.isEmpty())
        return;
    logFile_ = logFile;
    read_ = read;
    const TXUninstallEntry* entry = EntryOf(logFile, folder, entries);
    if (!entry) {
        bindUnfinished(log, folder, entries);
        return;
    }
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

void TXLogGuard::bindUnfinished(const TXUndo& log, const QString& folder,
                                const QList<TXUninstallEntry>& entries) {
    const QString uninstaller = ApplyStringFunctions(log.AppItems()->Items(0)->UIExe);
    if (!IsInstallPath(uninstaller) || !RunningOrGone(uninstaller))
        return;
    // An installation that still has its entry keeps its log and its uninstaller.
    for (const TXUninstallEntry& entry : entries)
        if (entry.Log == logFile_ || entry.Uninstaller == uninstaller)
            return;
    const QString uninstallFolder = ParentFolder(uninstaller);
    if (const TXFolderCheck rule = CheckFolderRule(uninstallFolder);
        rule != TXFolderVerdict::Usable) {
        refusal_ = rule;
        return;
    }
    uninstaller_ = uninstaller;
    for (int i = 0; i < log.Items().Count(); ++i)
        if (finishingStep(*log.Items().Items(i)) == TXFinishing::Other)
            return;
    places_ = TXInstallPlaces::Checked(QString(), uninstallFolder, kHKeyCurrentUser, QString(), {});
    places_.OwnFolder = folder;
    unfinished_ = true;
}

TXLogGuard::TXFinishing TXLogGuard::finishingStep(const TXUICustomItem& item) const {
    if (uninstaller_.isEmpty())
        return TXFinishing::Other;
    const QString place = UndoPlaceOf(item);
    if (Exactly<TXUIDelFileItem>(item))
        return place == logFile_       ? TXFinishing::Log
               : place == uninstaller_ ? TXFinishing::Uninstaller
                                       : TXFinishing::Other;
    if (Exactly<TXUIDelFolderItem>(item) &&
        (IsBelowFolder(logFile_, place) || IsBelowFolder(uninstaller_, place)))
        return TXFinishing::Folder;
    return TXFinishing::Other;
}

bool TXLogGuard::IsUndoClass(const TXUICustomItem& item) {
    return Exactly<TXUIDelFileItem>(item) || Exactly<TXUIDelFilesItem>(item) ||
           Exactly<TXUIDelFolderItem>(item) || Exactly<TXUIDelGroupItem>(item) ||
           Exactly<TXUIDelIconItem>(item) || Exactly<TXUIDelXIniItem>(item) ||
           Exactly<TXUIDelRegValItem>(item) || Exactly<TXUIDelRegKeyItem>(item);
}

bool TXLogGuard::Accepts(const TXUICustomItem& item, QString* place) const {
    if (unfinished_) {
        // The files are those that were checked, as they stand now.
        const TXFinishing step = finishingStep(item);
        const bool same = (step == TXFinishing::Log && OwnFileIdentityAt(logFile_) == read_) ||
                          (step == TXFinishing::Uninstaller && RunningOrGone(uninstaller_)) ||
                          step == TXFinishing::Folder;
        if (!same) {
            if (place)
                *place = UndoPlaceOf(item);
            return false;
        }
        return places_.Accepts(item, place);
    }
    if (!Bound() || !IsUndoClass(item)) {
        if (place)
            *place = item.ClassName();
        return false;
    }
    return places_.Accepts(item, place);
}

} // namespace XInstall
