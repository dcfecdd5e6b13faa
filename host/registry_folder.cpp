#include "host/registry_folder.h"

#include "host/descriptor_writes.h"
#include "host/registry_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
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

RegistryFolder::RegistryFolder(const RegistryLayout& layout, bool create) : layout_(layout) {
    open(create);
}

RegistryFolder::~RegistryFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RegistryFolder::open(bool create) {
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

bool RegistryFolder::Lock(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (fd_ >= 0) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            // A store folder that another process removed while this one waited is no longer
            // where the store lies: the folder is opened again.
            struct stat status {};
            if (::fstat(fd_, &status) == 0 && status.st_nlink > 0)
                return true;
            open(true);
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem_ = ProblemAt(RegistryProblem::NotWritten, layout_.folder, errno);
            return false;
        }
        if (std::chrono::steady_clock::now() >= end) {
            problem_ = ProblemAt(RegistryProblem::Busy, layout_.FilePath());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A store folder that is not there cannot be locked: it could not be made.
    if (!problem_)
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
    const QRegularExpression temporary(QStringLiteral("^%1\\.(\\d+)-\\d+\\.tmp$")
                                           .arg(QRegularExpression::escape(layout_.fileName)));
    QList<QByteArray> gone;
    while (const dirent* entry = ::readdir(dir)) {
        const QRegularExpressionMatch match =
            temporary.match(QFile::decodeName(QByteArray(entry->d_name)));
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const pid_t writer = match.captured(1).toInt(&ok);
        if (ok && writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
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
    // The top, then each folder below it: the handles stay open for the removals.
    std::vector<int> folders;
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0) {
        folders.push_back(fd);
        if (folders.size() > size_t(names.size()))
            break;
        fd = ::openat(fd, names[qsizetype(folders.size()) - 1].constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (folders.size() == size_t(names.size()) + 1) {
        for (qsizetype i = names.size(); i > 0; --i) {
            struct stat status {};
            if (::fstat(folders[size_t(i)], &status) != 0 || status.st_uid != layout.owner ||
                ::unlinkat(folders[size_t(i) - 1], names[i - 1].constData(), AT_REMOVEDIR) != 0)
                break;
        }
    }
    for (const int folder : folders)
        ::close(folder);
}

bool RegistryFolder::RemoveFile() const {
    return fd_ >= 0 && ::unlinkat(fd_, QFile::encodeName(layout_.fileName).constData(), 0) == 0;
}

} // namespace host
