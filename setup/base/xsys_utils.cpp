/*
 * Compares versions and examines, names and deletes files through direct system calls. LStat is
 * the common probe and describes a link itself, not its target. Deleting a folder works through
 * open folder descriptors, each subfolder being opened relative to its parent, so a link put in a
 * folder's place is not entered.
 */
#include "setup/base/xsys_utils.h"

#include "host/file_version.h"
#include "setup/base/folder_handle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

bool GetFileVersionParts(const QString& path, TXVersionParts& parts) {
    parts = {0, 0, 0, 0};
    host::FileVersion v{};
    if (!host::ReadFileVersionNote(path, v))
        return false;
    for (int i = 0; i < 4; ++i)
        parts[i] = int(v[i]);
    return true;
}

int CompareVersionText(const QString& a, const QString& b) {
    const TXVersionParts x = ParseVersion(a), y = ParseVersion(b);
    for (int i = 0; i < 4; ++i) {
        // The cast wraps larger numbers: 65537 compares as 1.
        const auto p = uint16_t(x[i]), q = uint16_t(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

bool VersionInRange(const QString& v, const QString& from, const QString& to) {
    return CompareVersionText(from, v) <= 0 && CompareVersionText(v, to) <= 0;
}

double MinorAsFraction(int n) {
    if (n <= 0)
        return 0;
    double f = n;
    // Stopping only below 1 takes 10 through 1 to 0.1, so 1 and 10 give the same fraction.
    while (f >= 1)
        f /= 10;
    return f;
}

namespace {

bool LStat(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool ExistsAsItself(const QString& path) {
    struct stat st {};
    return LStat(path, st);
}

bool IsSymbolicLink(const QString& path) {
    struct stat st {};
    // With a trailing "/" the system would resolve the link and report the folder behind it, so
    // the slashes go first.
    return LStat(WithoutTrailingSlash(path), st) && S_ISLNK(st.st_mode);
}

qint64 FileSizeOf(const QString& path) {
    struct stat st {};
    if (!LStat(path, st) || !S_ISREG(st.st_mode))
        return -1;
    return qint64(st.st_size);
}

XCore::TXDateTimeValue FileDateOf(const QString& path) {
    struct stat st {};
    if (!LStat(path, st) || !S_ISREG(st.st_mode))
        return 0;
    // Seconds and nanoseconds are joined into milliseconds; Qt then gives the date and time fields
    // in local time.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                       st.st_mtim.tv_nsec / 1000000);
    const QDate d = t.date();
    XCore::TXDateTimeValue day = 0;
    if (!XCore::TryEncodeDate(d.year(), d.month(), d.day(), day))
        return 0;
    const QTime tm = t.time();
    return day + XCore::EncodeTime(tm.hour(), tm.minute(), tm.second(), tm.msec());
}

QString WithTrailingSlash(const QString& folder) {
    // An empty folder becomes "/", so callers test for empty beforehand.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString WithoutTrailingSlash(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString ParentFolder(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype i = p.lastIndexOf(u'/');
    // "/a/b/" gives "/a/", while "b" and "/" give an empty text.
    if (i < 0 || p == QStringLiteral("/"))
        return {};
    return p.left(i + 1);
}

QString FreeFileName(const QString& path) {
    struct stat st {};
    if (!LStat(path, st))
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts as the start of an extension only behind the first character of the name.
    // "/d/a.txt" leads to "/d/a1.txt", but "/d/.rc" to "/d/.rc1", and a dot in a folder name is
    // ignored.
    const qsizetype cut = dot > slash + 1 ? dot : path.size();
    const QString stem = path.left(cut), extension = path.mid(cut);
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n) + extension;
        if (!LStat(candidate, st))
            return candidate;
    }
}

bool IsFolderWritable(const QString& folder) {
    if (folder.isEmpty() || !TXFolderHandle::Make(folder).IsOpen())
        return false;
    const QString probe =
        QDir(folder).filePath(QStringLiteral(".kwsetup-%1.tmp")
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
    const QByteArray name = QFile::encodeName(probe);
    // O_EXCL makes the open fail if the name is taken, so the unlink below removes only a file
    // created here.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

namespace {

// Empties the folder open as Fd; True when everything that should go went.
bool EmptyFolderAt(int fd, bool subFolders) {
    // From here the stream owns the descriptor and closedir closes it; when this call fails it
    // must be closed by hand. Callers therefore must not close Fd themselves.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st {};
        // The entry itself is examined, so a link to a folder is unlinked below like a file
        // instead of being emptied.
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // A subfolder left on request is not a failure here, but it makes the final rmdir in
            // DeleteFolder fail.
            if (!subFolders)
                continue;
            const int sub =
                ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The subfolder has to be emptied before it can be removed. A failure is only noted,
            // and the remaining entries are still tried.
            if (sub < 0 || !EmptyFolderAt(sub, true) ||
                ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR) != 0)
                ok = false;
        } else if (::unlinkat(::dirfd(dir), name, 0) != 0) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool DeleteFolder(const QString& folder, bool subFolders) {
    QString path = folder;
    // With a trailing "/" the open below would follow a link despite O_NOFOLLOW.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The result is not needed: rmdir refuses a folder that still holds something, so its outcome
    // covers both steps.
    EmptyFolderAt(fd, subFolders);
    return ::rmdir(name.constData()) == 0;
}

bool IsAdministrator() {
    return ::geteuid() == 0;
}

} // namespace XInstall
