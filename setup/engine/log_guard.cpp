#include "setup/engine/log_guard.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xparameters.h"
#include "setup/base/xsys_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

template <typename T> bool IsExactly(const TXUICustomItem& item) {
    return &item.ClassType() == &T::StaticClass();
}

// Path itself (not what a link there points at) belongs to the user running the program.
bool OwnedByUs(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(WithoutTrailingSlash(path)).constData(), &st) == 0 &&
           st.st_uid == ::geteuid();
}

QString AbsolutePath(const QString& path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The folder the log's application names as its own, when the log lies below it and the
// folder may hold an installation of the user's (see the header); empty otherwise.
QString ClaimedFolder(const TXUIAppItem& app, const QString& logFile) {
    const QString folder = WithTrailingSlash(app.Folder);
    if (!IsInstallPath(folder) || !IsInstallPath(logFile) || !IsBelowFolder(logFile, folder) ||
        CheckInstallFolder(folder) != TXFolderVerdict::Usable)
        return {};
    // No link from the folder down to the log, the log itself included.
    QString current = WithoutTrailingSlash(folder);
    for (const QString& part : logFile.mid(folder.size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        if (IsSymbolicLink(current))
            return {};
    }
    if (!OwnedByUs(folder) || (ExistsAsItself(logFile) && !OwnedByUs(logFile)))
        return {};
    return folder;
}

// The places an uninstall entry that names LogFile gives: its key, the folder of its
// uninstaller and the settings keys it records. False when no entry names the log.
bool FindEntryOf(const QString& logFile, TXInstallPlaces& places) {
    QList<uint32_t> roots = {kHKeyCurrentUser};
    if (IsAdministrator())
        roots << kHKeyLocalMachine;
    for (uint32_t root : roots)
        for (const QString& name : GetUninstallKeyNames(root)) {
            const QString key = QLatin1String(kUninstallKey) + u'\\' + name;
            const QString command = ReadRegString(root, key, QStringLiteral("UninstallString"));
            if (AbsolutePath(LogOfUninstallCommand(command)) != logFile)
                continue;
            int pos = 0;
            QString program;
            NextParameter(command, pos, program);
            const QStringList settings =
                ReadRegString(root, key, QLatin1String(kSettingsKeysValue)).split(u'\n');
            const TXInstallPlaces entry = TXInstallPlaces::Checked(
                QString(), ParentFolder(AbsolutePath(program)), root, key, settings);
            places.UninstallFolder = entry.UninstallFolder;
            places.Root = entry.Root;
            places.EntryKey = entry.EntryKey;
            places.SettingsKeys = entry.SettingsKeys;
            return true;
        }
    return false;
}

} // namespace

TXLogGuard::TXLogGuard(const TXUndo& log, const QString& logFile) {
    if (log.AppItems()->Count() == 0)
        return;
    const QString file = AbsolutePath(logFile);
    const QString folder = ClaimedFolder(*log.AppItems()->Items(0), file);
    if (folder.isEmpty())
        return;
    // Where its installation put it: named by its entry, or, as an installation without an
    // entry leaves it, directly in the folder (a log deeper down may be anyone's file that
    // came with an unpacked archive or a copied tree).
    TXInstallPlaces places;
    if (!FindEntryOf(file, places) && ParentFolder(file) != folder)
        return;
    places_ = places;
    places_.OwnFolder = folder;
}

bool TXLogGuard::IsUndoClass(const TXUICustomItem& item) {
    return IsExactly<TXUIDelFileItem>(item) || IsExactly<TXUIDelFilesItem>(item) ||
           IsExactly<TXUIDelFolderItem>(item) || IsExactly<TXUIDelGroupItem>(item) ||
           IsExactly<TXUIDelIconItem>(item) || IsExactly<TXUIDelXIniItem>(item) ||
           IsExactly<TXUIDelRegValItem>(item) || IsExactly<TXUIDelRegKeyItem>(item);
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
