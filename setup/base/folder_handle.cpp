#include "setup/base/folder_handle.h"

#include "setup/base/xsys_utils.h"

#include <QFile>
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
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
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
    other.fd_ = -1;
}

TXFolderHandle& TXFolderHandle::operator=(TXFolderHandle&& other) noexcept {
    if (this != &other) {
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
    const int fd = ::open(QFile::encodeName(WithoutTrailingSlash(folder)).constData(),
                          kFolderFlags | (followLink ? 0 : O_NOFOLLOW));
    return {fd, fd < 0 ? errno : 0};
}

TXFolderHandle TXFolderHandle::Open(const QString& folder) {
    return OpenPath(folder, false);
}

TXFolderHandle TXFolderHandle::OpenFollowingLink(const QString& folder) {
    return OpenPath(folder, true);
}

TXFolderHandle TXFolderHandle::Below(const QString& relative) const {
    if (fd_ < 0)
        return {-1, error_ ? error_ : EBADF};
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    TXFolderHandle current(fd, fd < 0 ? errno : 0);
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (!current.IsOpen())
            break;
        if (!IsEntryName(part))
            return {-1, EINVAL};
        fd = ::openat(current.fd_, QFile::encodeName(part).constData(), kFolderFlags | O_NOFOLLOW);
        current = TXFolderHandle(fd, fd < 0 ? errno : 0);
    }
    return current;
}

TXEntryKind TXFolderHandle::KindOf(const QString& name) const {
    struct stat st {};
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
    return fd_ >= 0 && IsEntryName(name) &&
           ::unlinkat(fd_, QFile::encodeName(name).constData(), 0) == 0;
}

bool TXFolderHandle::RemoveEmptyFolder(const QString& name) const {
    return fd_ >= 0 && IsEntryName(name) &&
           ::unlinkat(fd_, QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0;
}

} // namespace XInstall
