#include "setup/actions/file_actions.h"

#include "host/descriptor_writes.h"
#include "host/exceptions.h"
#include "host/file_replacement.h"
#include "setup/actions/delete_roots.h"
#include "setup/base/xerrors.h"
#include "setup/base/xsys_utils.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace XInstall {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool LStat(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0;
}

// Writes a new file beside Target through Fill, gives it Mode and (when set) the date, and
// renames it over Target: a link or file at Target is replaced as itself, never written
// through, and a failure leaves Target as it was. The new file is flushed to the disk before
// the rename and the folder after it, so that a crash never leaves an empty or partial file
// where a whole one stood; a write error the disk reports only at the flush is a failed
// write.
bool ReplaceFile(const QString& target, const std::function<bool(int fd)>& fill, mode_t mode,
                 std::optional<timespec> date) {
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kReplaceAttempts; ++attempt) {
        temp = Native(ReplaceFileTemporaryName(target, attempt));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = fill(fd) && ::fchmod(fd, mode) == 0;
    if (ok && date) {
        const timespec times[2] = {{0, UTIME_NOW}, *date};
        (void)::futimens(fd, times);
    }
    ok = ok && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.constData(), Native(target).constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    else
        host::SyncFolderOf(target);
    return ok;
}

timespec ToTimespec(XCore::TXDateTimeValue value) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    XCore::DecodeDate(value, y, mo, d);
    XCore::DecodeTime(value, h, mi, s, ms);
    const QDateTime t(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    const qint64 msecs = t.toMSecsSinceEpoch();
    return {time_t(msecs / 1000), long(msecs % 1000) * 1000000L};
}

bool SameFile(const QString& a, const QString& b) {
    struct stat x {
    }, y{};
    return LStat(a, x) && LStat(b, y) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The entries of Folder (without "." and ".."), sorted by name, as they are: a link is a
// link. No entries when Folder is missing; nothing at all when it is a link or cannot be
// read.
std::optional<std::vector<TXFolderEntry>> ListFolder(const QString& folder) {
    const TXFolderHandle handle = TXFolderHandle::Open(folder);
    if (!handle.IsOpen() && handle.Error() == ENOENT)
        return std::vector<TXFolderEntry>();
    return handle.Entries();
}

// The regular files of Entries that match Mask.
QStringList MatchingFiles(const std::vector<TXFolderEntry>& entries, const QString& mask,
                          bool linksToo = false) {
    QStringList names;
    for (const TXFolderEntry& e : entries)
        if ((e.Kind == TXEntryKind::File || (linksToo && e.Kind == TXEntryKind::Link)) &&
            MatchesMask(e.Name, mask))
            names << e.Name;
    return names;
}

bool MatchFrom(const QString& name, qsizetype n, const QString& mask, qsizetype m) {
    // Iterative star matching with one backtrack point.
    qsizetype star = -1, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            mark = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

QString ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && dot > name.lastIndexOf(u'/') ? name.mid(dot) : QString();
}

QString WithExtension(const QString& name, const QString& extension) {
    const QString ext = ExtensionOf(name);
    return name.left(name.size() - ext.size()) + extension;
}

QString VersionTextOf(const QString& path) {
    TXVersionParts parts{};
    return GetFileVersionParts(path, parts) ? FormatVersion(parts) : QString();
}

// Deletes Name in Folder (a link as itself, never a folder); for a ".hlp" file the ".gid"
// and ".fts" files beside it go first. True when nothing is left there.
bool DeleteFileIn(const TXFolderHandle& folder, const QString& name) {
    if (ExtensionOf(name).compare(QLatin1String(".hlp"), Qt::CaseInsensitive) == 0)
        for (const char* side : {".gid", ".GID", ".fts", ".FTS"}) {
            const QString sideName = WithExtension(name, QLatin1String(side));
            const TXEntryKind kind = folder.KindOf(sideName);
            if (kind != TXEntryKind::Missing && kind != TXEntryKind::Folder)
                folder.RemoveFile(sideName);
        }
    // Unlinking needs no right on the file itself, so its rights are left alone.
    return folder.KindOf(name) == TXEntryKind::Missing || folder.RemoveFile(name);
}

// The matching files and links of Folder, with SubFolders those of every folder below it
// too, each folder opened from the one that holds it; the folders stay.
bool DeleteFilesIn(const TXFolderHandle& folder, const QStringList& masks, bool subFolders) {
    const auto entries = folder.Entries();
    if (!entries)
        return false;
    bool result = true;
    if (subFolders)
        for (const TXFolderEntry& e : *entries) {
            if (e.Kind != TXEntryKind::Folder)
                continue;
            const TXFolderHandle sub = folder.Below(e.Name);
            if (sub.IsOpen() ? !DeleteFilesIn(sub, masks, subFolders) : !sub.NothingThere())
                result = false;
        }
    for (const QString& mask : masks)
        for (const QString& name : MatchingFiles(*entries, mask, true))
            if (!DeleteFileIn(folder, name))
                result = false;
    return result;
}

} // namespace

QString ReplaceFileTemporaryName(const QString& target, int attempt) {
    return target + QStringLiteral(".%1-%2.tmp").arg(::getpid()).arg(attempt);
}

bool IsInstallPath(const QString& path) {
    if (!path.startsWith(u'/') || path.contains(QChar(0)))
        return false;
    // The path as written must be the one it names once cleaned: a "." or ".." part, or an
    // empty one ("//"), would let a text that looks like one place name another.
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part == QLatin1String(".") || part == QLatin1String("..") ||
            (part.isEmpty() && i + 1 < parts.size()))
            return false;
    }
    return true;
}

bool ReplaceFileContents(const QString& target, const QByteArray& bytes, unsigned mode) {
    return ReplaceFile(
        target, [&](int fd) { return host::WriteAll(fd, bytes.constData(), bytes.size()); },
        mode_t(mode & 0777), std::nullopt);
}

bool DeleteInstalledFile(const QString& path) {
    if (!IsInstallPath(path))
        return false;
    const QString file = WithoutTrailingSlash(path);
    const QString parent = ParentFolder(file);
    if (parent.isEmpty())
        return false;
    // A file or a missing folder on the way: the file is not there. A link on the way is
    // refused: what it leads to is none of the installation's.
    const TXFolderHandle folder = TXDeleteRoots::Reach(parent);
    if (!folder.IsOpen())
        return folder.NothingThere();
    return DeleteFileIn(folder, file.mid(parent.size()));
}

bool WriteItemFile(TXOverwriteRule rule, const QString& protectedRelease, QString& target,
                   const QByteArray& bytes, const QString& version,
                   XCore::TXDateTimeValue timeStamp) {
    if (!CanOverwriteFile(rule, target, protectedRelease, version, timeStamp))
        return false;
    const bool runnable = bytes.startsWith("\x7f"
                                           "ELF") ||
                          bytes.startsWith("#!");
    // The new file is renamed over whatever is there only once it is whole: a write that
    // fails (a full disk) leaves the earlier file.
    const bool ok =
        IsInstallPath(target) &&
        ReplaceFile(
            target, [&](int fd) { return host::WriteAll(fd, bytes.constData(), bytes.size()); },
            runnable ? 0755 : 0644,
            timeStamp != 0 ? std::optional(ToTimespec(timeStamp)) : std::nullopt);
    if (!ok)
        XError().Set(xieWriteFile, errno, target);
    return ok;
}

// A copy keeps its source's rights but for group and other write: no other user may change
// what the installation put in place.
constexpr mode_t kCopiedModeBits = 0755;

bool CopyFileChecked(TXOverwriteRule rule, QString& target, const QString& source) {
    if (!CanOverwriteFile(rule, target, QString(), VersionTextOf(source), FileDateOf(source)))
        return false;
    if (!IsInstallPath(target))
        return false;
    const int in = ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && ReplaceFile(
                   target,
                   [in](int fd) {
                       char buffer[65536];
                       for (;;) {
                           const ssize_t n = ::read(in, buffer, sizeof buffer);
                           if (n < 0 && errno == EINTR)
                               continue;
                           if (n <= 0)
                               return n == 0;
                           if (!host::WriteAll(fd, buffer, n))
                               return false;
                       }
                   },
                   st.st_mode & kCopiedModeBits, st.st_mtim);
    ::close(in);
    return ok;
}

bool RenameFileChecked(TXOverwriteRule rule, QString& target, const QString& source) {
    if (!CanOverwriteFile(rule, target, QString(), VersionTextOf(source), FileDateOf(source)))
        return false;
    if (!IsInstallPath(target) || !IsInstallPath(source))
        return false;
    // A file renamed to itself stays; deleting the target first would delete it.
    if (SameFile(source, target))
        return true;
    if (ExistsAsItself(target) && !DeleteInstalledFile(target))
        return false;
    return std::rename(Native(source).constData(), Native(target).constData()) == 0;
}

QStringList SplitMasks(const QString& filter) {
    QStringList masks;
    for (const QString& part : filter.split(u';')) {
        const QString mask = part.trimmed();
        if (!mask.isEmpty())
            masks << mask;
    }
    return masks;
}

bool MatchesMask(const QString& name, const QString& mask) {
    if (mask == QLatin1String("*.*"))
        return true;
    return MatchFrom(name, 0, mask, 0);
}

bool CopyFiles(TXOverwriteRule rule, const QString& targetFolder, const QString& sourceFolder,
               const QStringList& masks, bool subFolders, QStringList* copied) {
    if (!IsInstallPath(targetFolder) || sourceFolder.isEmpty() || IsSymbolicLink(targetFolder))
        return false;
    const QString target = WithTrailingSlash(targetFolder),
                  source = WithTrailingSlash(sourceFolder);
    const auto entries = ListFolder(source);
    if (!entries)
        return false;
    bool result = true;
    if (subFolders)
        for (const TXFolderEntry& e : *entries)
            if (e.Kind == TXEntryKind::Folder &&
                !CopyFiles(rule, target + e.Name, source + e.Name, masks, subFolders, copied))
                result = false;
    for (const QString& mask : masks) {
        const QStringList names = MatchingFiles(*entries, mask);
        if (names.isEmpty())
            continue;
        if (!TXFolderHandle::Make(target).IsOpen()) {
            result = false;
            continue;
        }
        for (const QString& name : names) {
            QString to = target + name;
            if (!CopyFileChecked(rule, to, source + name))
                result = false;
            else if (copied)
                *copied << to;
        }
    }
    return result;
}

bool DeleteFiles(const QString& folder, const QStringList& masks, bool subFolders) {
    if (!IsInstallPath(folder))
        return false;
    const TXFolderHandle handle = TXDeleteRoots::Reach(folder);
    return handle.IsOpen() ? DeleteFilesIn(handle, masks, subFolders) : handle.NothingThere();
}

bool RenameFiles(TXOverwriteRule rule, const QString& folder, const QStringList& newMasks,
                 const QStringList& sourceMasks, bool subFolders) {
    if (!IsInstallPath(folder))
        return false;
    const QString base = WithTrailingSlash(folder);
    const auto entries = ListFolder(base);
    if (!entries)
        return false;
    bool result = true;
    if (subFolders)
        for (const TXFolderEntry& e : *entries)
            if (e.Kind == TXEntryKind::Folder &&
                !RenameFiles(rule, base + e.Name, newMasks, sourceMasks, subFolders))
                result = false;
    for (qsizetype i = 0; i < sourceMasks.size(); ++i) {
        // Each mask sees the folder as the renames before it left it.
        const QStringList names =
            MatchingFiles(ListFolder(base).value_or(std::vector<TXFolderEntry>()), sourceMasks[i]);
        for (const QString& name : names) {
            if (i >= newMasks.size())
                throw host::EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
            QString to = base + WithExtension(name, ExtensionOf(newMasks[i]));
            if (!RenameFileChecked(rule, to, base + name))
                result = false;
        }
    }
    return result;
}

} // namespace XInstall
