/*
 * Wraps a directory descriptor so that later work names entries relative to it with the *at system
 * calls. A handle comes from a path or from another handle, and either owns one open descriptor or
 * holds -1 with the errno value that explains why. Failures travel as closed handles: further
 * calls on one return its error or a plain negative result, so a chain of steps can be checked
 * once at its end. Names are tested before they reach the system.
 */
#include "setup/base/folder_handle.h"

#include "setup/base/xsys_utils.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace XInstall {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// One part of a path: a name in a folder, never one that leads out of it.
bool IsEntryName(const QString& name) {
    // A "/" or ".." would let the *at calls leave the folder, and a NUL would cut the name short
    // once it is a C string.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

// Why opening Name (in the folder At, or a path from AT_FDCWD) as a folder without following
// a link failed: the system says ENOTDIR for a link as for a file, so a link is told apart as
// ELOOP.
int NoFollowError(int at, const QByteArray& name, int error) {
    // The errno value comes in as a parameter because fstatat may overwrite errno. When the look
    // itself fails, the first error stands.
    struct stat st {};
    if (error == ENOTDIR && ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        return ELOOP;
    return error;
}

TXEntryKind KindOfMode(mode_t mode) {
    return S_ISREG(mode)   ? TXEntryKind::File
           : S_ISDIR(mode) ? TXEntryKind::Folder
           : S_ISLNK(mode) ? TXEntryKind::Link
                           : TXEntryKind::Other;
}

} // namespace

TXFolderHandle::~TXFolderHandle() {
    if (fd_ >= 0)
        ::close(fd_);
}

TXFolderHandle::TXFolderHandle(TXFolderHandle&& other) noexcept
    : fd_(other.fd_), error_(other.error_) {
    // The source must give up the descriptor, or both destructors would close the same number,
    // which may by then belong to another open file.
    other.fd_ = -1;
}

TXFolderHandle& TXFolderHandle::operator=(TXFolderHandle&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed only after the self-assignment test. Loops that assign a
        // child to its parent's variable rely on this to hold one descriptor at a time.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

TXFolderHandle TXFolderHandle::OpenPath(const QString& folder, bool followLink) {
    if (folder.isEmpty() || folder.contains(QChar(0)))
        return {-1, EINVAL};
    // Without its trailing "/": a path ending in one would be followed through a link.
    const QByteArray path = QFile::encodeName(WithoutTrailingSlash(folder));
    const int fd = ::open(path.constData(), kFolderFlags | (followLink ? 0 : O_NOFOLLOW));
    if (fd >= 0)
        return {fd, 0};
    // Saved at once, before another call can change errno.
    const int error = errno;
    return {-1, followLink ? error : NoFollowError(AT_FDCWD, path, error)};
}

TXFolderHandle TXFolderHandle::Open(const QString& folder) {
    return OpenPath(folder, false);
}

TXFolderHandle TXFolderHandle::OpenFollowingLink(const QString& folder) {
    return OpenPath(folder, true);
}

TXFolderHandle TXFolderHandle::Make(const QString& folder) {
    if (!folder.startsWith(u'/') || folder.contains(QChar(0)))
        return {-1, EINVAL};
    // Climbs until something exists, collecting the missing names from the top down. For "/a/b/c"
    // with only "/a" there, it ends with "/a" and the list "b", "c".
    QString there = WithoutTrailingSlash(folder);
    QStringList missing;
    // lstat counts a dangling link as present, so the climb stops there and the open below fails
    // instead of a folder being made in its place.
    struct stat st {};
    while (::lstat(QFile::encodeName(there).constData(), &st) != 0) {
        if (errno != ENOENT)
            return {-1, errno};
        const QString parent = WithoutTrailingSlash(ParentFolder(there));
        // The root already ends in its slash, so only other parents need one more character
        // skipped: "/a" under "/" is cut at 1, "/a/b" under "/a" at 3.
        missing.prepend(there.mid(parent.size() + (parent == QLatin1String("/") ? 0 : 1)));
        there = parent;
    }
    TXFolderHandle current = OpenFollowingLink(there);
    // After a failure the remaining rounds make nothing: MakeFolder on a closed handle hands its
    // error on.
    for (const QString& name : missing)
        current = current.MakeFolder(name);
    return current;
}

TXFolderHandle TXFolderHandle::MakeFolder(const QString& name) const {
    // A default or moved-from handle can be closed with error 0, so EBADF stands in to keep the
    // failure visible.
    if (fd_ < 0)
        return {-1, error_ ? error_ : EBADF};
    if (!IsEntryName(name))
        return {-1, EINVAL};
    const QByteArray native = QFile::encodeName(name);
    // EEXIST is no failure, since the folder may have been there before or appeared meanwhile. The
    // open below decides whether it is usable, and made keeps an existing folder's mode untouched.
    const bool made = ::mkdirat(fd_, native.constData(), 0755) == 0;
    if (!made && errno != EEXIST)
        return {-1, errno};
    const int fd = ::openat(fd_, native.constData(), kFolderFlags | O_NOFOLLOW);
    if (fd < 0)
        return {-1, NoFollowError(fd_, native, errno)};
    TXFolderHandle folder(fd, 0);
    struct stat st {};
    constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
    // Only the write bits for group and others are dropped, so 02775 would become 02755. If this
    // fails, the new folder stays on disk but its handle is closed.
    if (made && (::fstat(fd, &st) != 0 || ((st.st_mode & kOthersWrite) &&
                                           ::fchmod(fd, st.st_mode & 07777 & ~kOthersWrite) != 0)))
        return {-1, errno};
    return folder;
}

TXFolderHandle TXFolderHandle::Below(const QString& relative) const {
    if (fd_ < 0)
        return {-1, error_ ? error_ : EBADF};
    // Starts from a duplicate, so that the result owns its descriptor even when no part follows,
    // and this handle stays open.
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    TXFolderHandle current(fd, fd < 0 ? errno : 0);
    // Empty parts are skipped, so "a//b/" gives "a" and "b", and a leading "/" still starts at
    // this folder.
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (!current.IsOpen())
            break;
        if (!IsEntryName(part))
            return {-1, EINVAL};
        const QByteArray name = QFile::encodeName(part);
        fd = ::openat(current.fd_, name.constData(), kFolderFlags | O_NOFOLLOW);
        // The error is worked out while current still holds the parent; the assignment then closes
        // it.
        current = TXFolderHandle(fd, fd < 0 ? NoFollowError(current.fd_, name, errno) : 0);
    }
    return current;
}

TXEntryKind TXFolderHandle::KindOf(const QString& name) const {
    struct stat st {};
    // Missing also covers a closed handle, an unusable name and any failed look, not just absence.
    if (fd_ < 0 || !IsEntryName(name) ||
        ::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return TXEntryKind::Missing;
    return KindOfMode(st.st_mode);
}

std::optional<std::vector<TXFolderEntry>> TXFolderHandle::Entries() const {
    // The listing reads from a handle of its own, so this one keeps its position.
    const int fd = fd_ < 0 ? -1 : ::openat(fd_, ".", kFolderFlags);
    if (fd < 0)
        return std::nullopt;
    // On success the stream owns fd and closedir closes it; on failure it is still ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<TXFolderEntry> entries;
    while (dirent* e = ::readdir(dir)) {
        if (qstrcmp(e->d_name, ".") == 0 || qstrcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        // An entry that cannot be looked at, for instance one removed since it was read, is left
        // out without failing the listing.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.push_back({QFile::decodeName(e->d_name), KindOfMode(st.st_mode)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const TXFolderEntry& a, const TXFolderEntry& b) { return a.Name < b.Name; });
    return entries;
}

bool TXFolderHandle::RemoveFile(const QString& name) const {
    // Without AT_REMOVEDIR, unlinkat refuses a folder.
    return fd_ >= 0 && IsEntryName(name) &&
           ::unlinkat(fd_, QFile::encodeName(name).constData(), 0) == 0;
}

bool TXFolderHandle::RemoveEmptyFolder(const QString& name) const {
    return fd_ >= 0 && IsEntryName(name) &&
           ::unlinkat(fd_, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

} // namespace XInstall
