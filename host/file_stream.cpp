/*
 * Maps the stream interface onto POSIX calls on one descriptor, which the constructor opens and
 * may lock, and the destructor closes. Read and Write carry on after short or interrupted calls
 * and report trouble through their result, while the constructor and SetSize throw. A lock is
 * never released by a call of its own: it goes when the descriptor is closed.
 */
#include "host/file_stream.h"

#include "host/exceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

X_DEFINE_CLASS(FileStream)

FileStream::FileStream(const QString& fileName, FileMode mode, ShareMode share)
    : fileName_(fileName) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    case FileMode::CreateExclusive:
        // An existing name fails with EEXIST, which CreateReplacementFile takes as the cue to try
        // the next one.
        flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    case FileMode::OpenRead:
        flags |= O_RDONLY;
        break;
    case FileMode::OpenWrite:
        flags |= O_WRONLY;
        break;
    case FileMode::OpenReadWrite:
        flags |= O_RDWR;
        break;
    }
    const QByteArray path = fileName.toLocal8Bit();
    // The mode counts only when the file is created, and the process umask may narrow it.
    fd_ = ::open(path.constData(), flags, 0644);
    const bool creating = mode == FileMode::Create || mode == FileMode::CreateExclusive;
    if (fd_ < 0) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        const QString text = QStringLiteral("%1 \"%2\". %3")
                                 .arg(creating ? QStringLiteral("Cannot create file")
                                               : QStringLiteral("Cannot open file"),
                                      fileName, QString::fromLocal8Bit(std::strerror(error)));
        if (creating)
            throw EFCreateError(text, error);
        throw EFOpenError(text, error);
    }
    if (share != ShareMode::DenyNone) {
        const int op = (share == ShareMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (::flock(fd_, op) != 0) {
            // A lock held elsewhere shows as EWOULDBLOCK, because LOCK_NB does not wait; callers
            // get it as EACCES.
            const int error = errno == EWOULDBLOCK ? EACCES : errno;
            ::close(fd_);
            fd_ = -1;
            const QString text =
                QStringLiteral("Cannot open file \"%1\". The file is in use").arg(fileName);
            if (creating)
                throw EFCreateError(text, error);
            throw EFOpenError(text, error);
        }
    }
}

FileStream::~FileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

qint64 FileStream::Read(void* buffer, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already read are returned first; a lasting error then shows as -1 on the next
        // call. A count below the request therefore means end of file or an error.
        if (n < 0)
            return done > 0 ? done : -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

qint64 FileStream::Write(const void* buffer, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(fd_, static_cast<const char*>(buffer) + done, size_t(count - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return done > 0 ? done : -1;
        done += n;
    }
    return done;
}

qint64 FileStream::Seek(qint64 offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Beginning ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    return ::lseek(fd_, off_t(offset), whence);
}

qint64 FileStream::GetSize() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

void FileStream::SetSize(qint64 newSize) {
    if (::ftruncate(fd_, off_t(newSize)) != 0)
        throw EStreamError(QStringLiteral("Cannot set the size of \"%1\"").arg(fileName_), errno);
    // Cutting a file does not move its offset; left beyond the end, the next write would leave a
    // gap of zeros.
    if (Position() > newSize)
        Seek(newSize, SeekOrigin::Beginning);
}

bool FileStream::Flush() {
    return ::fsync(fd_) == 0;
}

} // namespace host
