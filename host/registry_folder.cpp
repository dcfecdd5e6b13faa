#include "host/registry_folder.h"

#include "host/descriptor_writes.h"
#include "host/file_replacement.h"
#include "host/registry_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace host {

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

RegistryProblem ProblemAt(RegistryProblem::Kind kind, const QString& place, int error = 0) {
    return RegistryProblem{kind, place, error};
}

// Whether the folder or file open as Fd (with Status) is Owner's alone; takes the write of
// others away from one of the user's own. None when it may be used.
RegistryProblem::Kind Judge(int fd, const struct stat& status, uid_t owner) {
    if (status.st_uid != owner)
        return RegistryProblem::OtherOwner;
    if ((status.st_mode & kOthersWrite) == 0)
        return RegistryProblem::None;
    if (owner != ::geteuid() || ::fchmod(fd, status.st_mode & 07777 & ~kOthersWrite) != 0)
        return RegistryProblem::OthersMayWrite;
    return RegistryProblem::None;
}

// Why Name in the folder Fd could not be opened as a folder or file without following a link.
RegistryProblem::Kind OpenFailure(int folderFd, const QByteArray& name, int error) {
    struct stat status {};
    if ((error == ELOOP || error == ENOTDIR) &&
        ::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(status.st_mode) ? RegistryProblem::Link : RegistryProblem::NotAFolder;
    return error == ENOTDIR ? RegistryProblem::NotAFolder : RegistryProblem::Unreadable;
}

bool ReadAll(int fd, QByteArray& text) {
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString RegistryProblemText(const RegistryProblem& problem) {
    const QString& place = problem.place;
    switch (problem.kind) {
    case RegistryProblem::None:
        return {};
    case RegistryProblem::OtherOwner:
        return QStringLiteral("%1 belongs to another user").arg(place);
    case RegistryProblem::OthersMayWrite:
        return QStringLiteral("other users may change %1").arg(place);
    case RegistryProblem::Link:
        return QStringLiteral("%1 is a link").arg(place);
    case RegistryProblem::NotAFolder:
        return QStringLiteral("%1 is not a folder").arg(place);
    case RegistryProblem::NotAFile:
        return QStringLiteral("%1 is not a regular file").arg(place);
    case RegistryProblem::Damaged:
        return QStringLiteral("%1 holds lines that cannot be read").arg(place);
    case RegistryProblem::Busy:
        return QStringLiteral("another program kept %1 in use for too long").arg(place);
    case RegistryProblem::Unreadable:
        return QStringLiteral("%1 could not be read: %2")
            .arg(place, qt_error_string(problem.error));
    case RegistryProblem::NotWritten:
        return QStringLiteral("%1 could not be written: %2")
            .arg(place, qt_error_string(problem.error));
    }
    return {};
}

RegistryFolder::RegistryFolder(const RegistryLayout& layout, bool create)
    : layout_(layout), create_(create) {
    open();
}

RegistryFolder::~RegistryFolder() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

QString RegistryFolder::LockFileName(const RegistryLayout& layout) {
    return layout.fileName + QStringLiteral(".lock");
}

void RegistryFolder::open() {
    const bool create = create_;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    problem_ = {};
    const QString top = QDir::cleanPath(layout_.top);
    // The top is named by the user's environment and reached as he has it, a link included.
    bool madeTop = false;
    if (create && !QFileInfo::exists(top)) {
        if (!QDir().mkpath(QFileInfo(top).absolutePath())) {
            problem_ = ProblemAt(RegistryProblem::NotWritten, top, errno);
            return;
        }
        madeTop = ::mkdir(QFile::encodeName(top).constData(), layout_.folderMode) == 0;
    }
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOTDIR)
            problem_ = ProblemAt(RegistryProblem::NotAFolder, top);
        else if (errno != ENOENT || create)
            problem_ = ProblemAt(create ? RegistryProblem::NotWritten : RegistryProblem::Unreadable,
                                 top, errno);
        return;
    }
    if (madeTop)
        ::fchmod(fd, layout_.folderMode);
    QString path = top;
    // Each folder below the top, then none: the last one is judged too.
    QStringList parts =
        QDir::cleanPath(layout_.folder).mid(top.size()).split(u'/', Qt::SkipEmptyParts);
    parts << QString();
    for (const QString& part : parts) {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            problem_ = ProblemAt(RegistryProblem::Unreadable, path, errno);
        } else if (const auto kind = Judge(fd, status, layout_.owner);
                   kind != RegistryProblem::None) {
            problem_ = ProblemAt(kind, path);
        }
        if (problem_ || part.isEmpty())
            break;
        path += u'/' + part;
        const QByteArray name = QFile::encodeName(part);
        int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        bool making = false;
        if (next < 0 && errno == ENOENT && create) {
            // Made with the store's mode, then set to it exactly: the umask does not widen it.
            making = true;
            if (::mkdirat(fd, name.constData(), layout_.folderMode) == 0 || errno == EEXIST) {
                making = false;
                next =
                    ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                struct stat made {};
                if (next >= 0 && ::fstat(next, &made) == 0 && made.st_uid == layout_.owner)
                    ::fchmod(next, layout_.folderMode);
            }
        }
        if (next < 0) {
            const int error = errno;
            if (making || (error == ENOENT && create))
                problem_ = ProblemAt(RegistryProblem::NotWritten, path, error);
            else if (error != ENOENT)
                problem_ = ProblemAt(OpenFailure(fd, name, error), path, error);
            ::close(fd);
            return;
        }
        ::close(fd);
        fd = next;
    }
    if (problem_) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

int RegistryFolder::openLockFile() {
    const QByteArray name = QFile::encodeName(LockFileName(layout_));
    const QString path = layout_.folder + u'/' + LockFileName(layout_);
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Made for the owner alone whatever the umask: no one else ever has a handle on it.
        const int fd =
            ::openat(fd_, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A lock file that cannot be made is a store that cannot be written.
            const int error = errno;
            problem_ = error == ELOOP
                           ? ProblemAt(RegistryProblem::Link, path, error)
                           : ProblemAt(RegistryProblem::NotWritten, layout_.FilePath(), error);
            return -1;
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            problem_ = ProblemAt(RegistryProblem::Unreadable, path, errno);
        } else if (!S_ISREG(status.st_mode)) {
            problem_ = ProblemAt(RegistryProblem::NotAFile, path);
        } else if (status.st_uid != layout_.owner) {
            problem_ = ProblemAt(RegistryProblem::OtherOwner, path);
        } else if ((status.st_mode & 077) == 0 && status.st_nlink == 1) {
            return fd;
        } else {
            // One that others could open, or that has a second name, may have a handle of
            // someone else's already: it goes, and a new one is made, if it is still the one
            // under that name.
            struct stat named {};
            if (::fstatat(fd_, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                named.st_dev == status.st_dev && named.st_ino == status.st_ino)
                ::unlinkat(fd_, name.constData(), 0);
            ::close(fd);
            continue;
        }
        ::close(fd);
        return -1;
    }
    problem_ = ProblemAt(RegistryProblem::NotWritten, path, EAGAIN);
    return -1;
}

bool RegistryFolder::lockStands(int lockFd) const {
    struct stat folder {};
    struct stat lock {};
    struct stat named {};
    return ::fstat(fd_, &folder) == 0 && folder.st_nlink > 0 && ::fstat(lockFd, &lock) == 0 &&
           lock.st_nlink == 1 &&
           ::fstatat(fd_, QFile::encodeName(LockFileName(layout_)).constData(), &named,
                     AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == lock.st_dev && named.st_ino == lock.st_ino;
}

bool RegistryFolder::Lock(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    if (lockFd_ >= 0)
        return true;
    while (fd_ >= 0) {
        const int lockFd = openLockFile();
        if (lockFd < 0) {
            // The folder went before the lock file could be made in it: it is opened again.
            struct stat status {};
            if (problem_.error != ENOENT || ::fstat(fd_, &status) != 0 || status.st_nlink > 0)
                return false;
            open();
            continue;
        }
        while (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                problem_ = ProblemAt(RegistryProblem::NotWritten, layout_.folder, errno);
                ::close(lockFd);
                return false;
            }
            if (std::chrono::steady_clock::now() >= end) {
                problem_ = ProblemAt(RegistryProblem::Busy, layout_.FilePath());
                ::close(lockFd);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (lockStands(lockFd)) {
            lockFd_ = lockFd;
            return true;
        }
        // Another process removed the lock file, or the store folder with it, while this one
        // waited: the store no longer lies there, and both are opened again.
        ::close(lockFd);
        struct stat status {};
        if (::fstat(fd_, &status) != 0 || status.st_nlink == 0)
            open();
    }
    // A store folder that is not there cannot be locked: it could not be made, or, where
    // nothing is made, there is no store.
    if (!problem_ && create_)
        problem_ = ProblemAt(RegistryProblem::NotWritten, layout_.folder, ENOENT);
    return false;
}

RegistryFileRead RegistryFolder::Read() const {
    RegistryFileRead read;
    if (fd_ < 0)
        return read;
    const QString path = layout_.FilePath();
    const QByteArray name = QFile::encodeName(layout_.fileName);
    // O_NONBLOCK: a FIFO put in the file's place must not keep the program waiting for a
    // writer; it is refused on the descriptor below.
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        read.exists = error != ENOENT;
        if (read.exists)
            read.problem = ProblemAt(
                error == ELOOP ? RegistryProblem::Link : RegistryProblem::Unreadable, path, error);
        return read;
    }
    read.exists = true;
    if (::fstat(fd, &read.status) != 0) {
        read.problem = ProblemAt(RegistryProblem::Unreadable, path, errno);
    } else if (!S_ISREG(read.status.st_mode)) {
        read.problem = ProblemAt(RegistryProblem::NotAFile, path);
    } else if (const auto kind = Judge(fd, read.status, layout_.owner);
               kind != RegistryProblem::None) {
        read.problem = ProblemAt(kind, path);
    } else if (read.status.st_size > kRegistryFileLimit) {
        read.problem = ProblemAt(RegistryProblem::Unreadable, path, EFBIG);
    } else {
        read.text.resize(qsizetype(read.status.st_size));
        if (!ReadAll(fd, read.text))
            read.problem = ProblemAt(RegistryProblem::Unreadable, path, errno);
    }
    ::close(fd);
    if (read.problem)
        read.text.clear();
    return read;
}

bool RegistryFolder::KeepDamaged() const {
    const QByteArray from = QFile::encodeName(layout_.fileName);
    for (int n = 0; n < 100; ++n) {
        const QByteArray name = from + ".damaged" + (n ? QByteArray::number(n) : QByteArray());
        if (::linkat(fd_, from.constData(), fd_, name.constData(), 0) == 0)
            return true;
        if (errno == ENOENT)
            return true; // nothing to keep
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void RegistryFolder::RemoveLeftTemporaries() const {
    const int listed = ::dup(fd_);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    QList<QByteArray> gone;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsLeftReplacement(layout_.fileName, QFile::decodeName(QByteArray(entry->d_name))))
            gone << QByteArray(entry->d_name);
    }
    ::closedir(dir);
    for (const QByteArray& name : gone)
        ::unlinkat(fd_, name.constData(), 0);
}

RegistryProblem RegistryFolder::Replace(const QByteArray& text, const HalfWritten& halfWritten,
                                        struct stat& written) const {
    QByteArray name;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        name = QFile::encodeName(layout_.fileName) + '.' + QByteArray::number(::getpid()) + '-' +
               QByteArray::number(attempt) + ".tmp";
        fd = ::openat(fd_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      layout_.fileMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return ProblemAt(RegistryProblem::NotWritten, layout_.folder, errno);
    const qsizetype half = text.size() / 2;
    const QString replacement = layout_.folder + u'/' + QFile::decodeName(name);
    bool ok = ::fchmod(fd, layout_.fileMode) == 0 && WriteAll(fd, text.constData(), half);
    int error = errno;
    if (ok && halfWritten && !halfWritten(replacement)) {
        ok = false;
        error = ECANCELED;
    }
    ok = ok && WriteAll(fd, text.constData() + half, text.size() - half) && ::fdatasync(fd) == 0 &&
         ::fstat(fd, &written) == 0;
    if (!ok && error != ECANCELED)
        error = errno;
    ::close(fd);
    if (!ok) {
        ::unlinkat(fd_, name.constData(), 0);
        return ProblemAt(RegistryProblem::NotWritten, layout_.FilePath(), error);
    }
    // The new file could be made in the folder: a rename that is refused is refused by the
    // file it would replace.
    if (::renameat(fd_, name.constData(), fd_, QFile::encodeName(layout_.fileName).constData()) !=
        0) {
        error = errno;
        ::unlinkat(fd_, name.constData(), 0);
        return ProblemAt(RegistryProblem::NotWritten, layout_.FilePath(), error);
    }
    ::fsync(fd_);
    return {};
}

void RemoveEmptyStoreFolders(const RegistryLayout& layout) {
    const QString top = QDir::cleanPath(layout.top);
    QList<QByteArray> names;
    for (const QString& part :
         QDir::cleanPath(layout.folder).mid(top.size()).split(u'/', Qt::SkipEmptyParts))
        names << QFile::encodeName(part);
    // The top, then each folder below it that is there: the handles stay open for the
    // removals, which start at the deepest one there.
    std::vector<int> folders;
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0) {
        folders.push_back(fd);
        if (folders.size() > size_t(names.size()))
            break;
        fd = ::openat(fd, names[qsizetype(folders.size()) - 1].constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    for (size_t i = folders.size(); i-- > 1;) {
        struct stat status {};
        if (::fstat(folders[i], &status) != 0 || status.st_uid != layout.owner ||
            ::unlinkat(folders[i - 1], names[qsizetype(i) - 1].constData(), AT_REMOVEDIR) != 0)
            break;
    }
    for (const int folder : folders)
        ::close(folder);
}

bool RegistryFolder::RemoveFile() const {
    if (fd_ < 0 || (::unlinkat(fd_, QFile::encodeName(layout_.fileName).constData(), 0) != 0 &&
                    errno != ENOENT))
        return false;
    // The lock goes with the store.
    RemoveLockFile();
    return true;
}

void RegistryFolder::RemoveLockFile() const {
    if (lockFd_ >= 0 && lockStands(lockFd_))
        ::unlinkat(fd_, QFile::encodeName(LockFileName(layout_)).constData(), 0);
}

} // namespace host
