/*
 * Makes and removes an installation's folders, menu groups and desktop entries. Group and shortcut
 * functions first turn folder id and name into a path with SpecialFolderChild and stop when it is
 * empty, so the checks of ShortcutFolderPath apply to removal as well as creation. Folder removal
 * works through a handle on the parent, which ParentHandle gets from TXDeleteRoots, and not
 * through the path text. The creating functions record a failure in XError; the removing ones here
 * only return it.
 */
#include "setup/actions/shell_actions.h"

#include "setup/actions/delete_roots.h"
#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/base/xerrors.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"

#include <QDir>
#include <cerrno>

namespace XInstall {

namespace {

// The folder that holds Path, reached from the places standing, and Path's own name in it.
TXFolderHandle ParentHandle(const QString& path, QString& name) {
    // The trailing slash goes first, so that ParentFolder gives the folder above and not the
    // folder itself.
    const QString own = WithoutTrailingSlash(path);
    const QString parent = ParentFolder(own);
    if (!IsInstallPath(path) || parent.isEmpty())
        return TXFolderHandle::Open(QString());
    // Relies on the parent text ending with its slash: "/opt/app" with parent "/opt/" gives "app".
    // On the early return above, name stays as the caller passed it.
    name = own.mid(parent.size());
    return TXDeleteRoots::Reach(parent);
}

bool IsDesktopFolderID(int folderId) {
    return folderId == 0 || folderId == 16;
}

} // namespace

bool CreateInstallFolder(const QString& folder) {
    if (!IsInstallPath(folder)) {
        // No system call has run yet, so EINVAL is given as the reason.
        XError().Set(xieCreateFolder, EINVAL, folder);
        return false;
    }
    const TXFolderHandle made = TXFolderHandle::Make(folder);
    if (!made.IsOpen())
        XError().Set(xieCreateFolder, made.Error(), folder);
    return made.IsOpen();
}

QStringList MissingFolders(const QString& folder) {
    QStringList missing;
    if (!IsInstallPath(folder))
        return missing;
    // Cleaning resolves ".", ".." and doubled slashes, so that each cut at the last slash below
    // gives the real parent.
    QString path = WithoutTrailingSlash(QDir::cleanPath(folder));
    // With only "/opt" there, "/opt/a/b" yields "/opt/a/", "/opt/a/b/": the walk goes upwards and
    // prepends.
    while (!path.isEmpty() && !ExistsAsItself(path)) {
        missing.prepend(WithTrailingSlash(path));
        const qsizetype slash = path.lastIndexOf(u'/');
        // A slash at position 0 means the parent is the root, which is never listed; the empty
        // path ends the loop.
        path = slash > 0 ? path.left(slash) : QString();
    }
    return missing;
}

bool RemoveEmptyFolder(const QString& folder) {
    QString name;
    const TXFolderHandle parent = ParentHandle(folder, name);
    // A folder already gone is removed; a link on the way is refused.
    if (!parent.IsOpen())
        return parent.NothingThere();
    return parent.KindOf(name) == TXEntryKind::Missing || parent.RemoveEmptyFolder(name);
}

QString ShortcutFolderPath(int folderId) {
    const QString folder = SpecialFolderPath(folderId);
    if (folder.isEmpty() || folder.contains(QChar(QChar::ReplacementCharacter)))
        return {};
    if (IsDesktopFolderID(folderId) && IsSystemFolder(folder))
        return {};
    return CheckFolderRule(folder) == TXFolderVerdict::Usable ? folder : QString();
}

bool IsWithoutDesktop(int folderId) {
    return IsDesktopFolderID(folderId) && ShortcutFolderPath(folderId).isEmpty();
}

bool IsEntryFolderID(int folderId) {
    return folderId == 2 || folderId == 7 || folderId == 23;
}

QString SpecialFolderChild(int folderId, const QString& name) {
    const QString base = ShortcutFolderPath(folderId);
    if (base.isEmpty())
        return {};
    const QString path = base + name;
    return IsInstallPath(path) ? path : QString();
}

bool CreateGroupFolder(int folderId, const QString& groupName, QString& path) {
    path = SpecialFolderChild(folderId, groupName);
    if (path.isEmpty()) {
        // The path is empty here, so the message names the unchecked special folder and group.
        XError().Set(xieCreateFolder, 0, SpecialFolderPath(folderId) + groupName);
        return false;
    }
    return CreateInstallFolder(path);
}

bool RemoveGroupFolder(int folderId, const QString& groupName) {
    const QString path = SpecialFolderChild(folderId, groupName);
    if (path.isEmpty())
        return false;
    QString name;
    const TXFolderHandle parent = ParentHandle(path, name);
    // Nothing there (a file or a missing folder on the way) is done; a link on the way is
    // refused.
    if (!parent.IsOpen())
        return parent.NothingThere();
    // Unlike RemoveEmptyFolder, a file under the group's name also counts as done and stays.
    return parent.KindOf(name) != TXEntryKind::Folder || parent.RemoveEmptyFolder(name);
}

bool CreateShortcut(int folderId, const QString& linkName, const QString& description,
                    const QString& target, const QString& arguments, const QString& workingFolder,
                    int iconIndex, QString& path) {
    const QString link = SpecialFolderChild(folderId, linkName);
    // Set before anything is written, so that the caller and the error below have a path even when
    // the link was refused.
    path = link.isEmpty() ? SpecialFolderPath(folderId) + linkName : DesktopEntryPath(link);
    bool ok = false;
    // An exception while writing the entry becomes an ordinary failure, recorded below.
    try {
        ok = !link.isEmpty() && CreateShellLink(link, description, target, arguments, workingFolder,
                                                QString(), iconIndex);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        XError().Set(xieWriteFile, errno, path);
    return ok;
}

bool DeleteShortcut(int folderId, const QString& linkName) {
    const QString link = SpecialFolderChild(folderId, linkName);
    if (link.isEmpty())
        return false;
    return DeleteInstalledFile(DesktopEntryPath(link));
}

} // namespace XInstall
