#include "setup/actions/install_folder_check.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folders.h"
#include "setup/base/xsys_utils.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <unistd.h>

namespace XInstall {

namespace {

// Path and each folder above it, the root last.
QStringList PathAndParents(const QString& path) {
    QStringList paths;
    QString p = QDir::cleanPath(path);
    while (!p.isEmpty()) {
        paths << p;
        if (p == QLatin1String("/"))
            break;
        const qsizetype slash = p.lastIndexOf(u'/');
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    return paths;
}

// The folders of the system and its packages: nothing of ours goes below them. A folder not
// in its cleaned form ("//etc/x/") counts as one: its text does not say where it lies.
bool IsSystemFolder(const QString& folder) {
    if (!IsInstallPath(folder))
        return true;
    static const QStringList roots = {
        QStringLiteral("/bin/"),   QStringLiteral("/boot/"),   QStringLiteral("/dev/"),
        QStringLiteral("/etc/"),   QStringLiteral("/lib/"),    QStringLiteral("/lib32/"),
        QStringLiteral("/lib64/"), QStringLiteral("/libx32/"), QStringLiteral("/proc/"),
        QStringLiteral("/run/"),   QStringLiteral("/sbin/"),   QStringLiteral("/snap/"),
        QStringLiteral("/srv/"),   QStringLiteral("/sys/"),    QStringLiteral("/usr/"),
        QStringLiteral("/var/")};
    const QString own = folder.endsWith(u'/') ? folder : folder + u'/';
    return std::any_of(roots.begin(), roots.end(),
                       [&](const QString& root) { return own.startsWith(root); });
}

// A hidden folder on the way (below the home folder when Folder lies there): such folders
// hold the user's keys, settings and other programs' data (~/.ssh, ~/.config, ~/.local). A
// folder not in its cleaned form counts as in one too.
bool IsInHiddenFolder(const QString& folder) {
    if (!IsInstallPath(folder))
        return true;
    const QString home = QDir::homePath() + u'/';
    const QString own = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString below = own.startsWith(home) ? own.mid(home.size()) : own;
    const QStringList parts = below.split(u'/', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [](const QString& part) { return part.startsWith(u'.'); });
}

} // namespace

TXFolderVerdict CheckInstallFolder(const QString& folder) {
    if (!IsOwnInstallFolder(folder) || IsSystemFolder(folder) || IsInHiddenFolder(folder))
        return TXFolderVerdict::Shared;
    const QStringList home = PathAndParents(QDir::homePath());
    for (const QString& part : PathAndParents(folder))
        if (!home.contains(part) && IsSymbolicLink(part))
            return TXFolderVerdict::Link;
    for (const QString& part : PathAndParents(folder))
        if (ExistsAsItself(part))
            return ::access(QFile::encodeName(part).constData(), W_OK | X_OK) == 0
                       ? TXFolderVerdict::Usable
                       : TXFolderVerdict::NotWritable;
    return TXFolderVerdict::NotWritable;
}

} // namespace XInstall
