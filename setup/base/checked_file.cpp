/*
 * Reads a whole regular file into memory under a size limit, reporting each refusal as its own
 * result. The path is opened once; type, owner and size are then taken from that descriptor, and
 * the bytes and the identity come from it too. OwnFileIdentityAt looks at a path without opening
 * it, and its result can be compared with the identity an earlier read gave.
 */
#include "setup/base/checked_file.h"

#include "setup/base/descriptor.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

TXFileIdentity IdentityOf(const struct stat& st) {
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

TXFileRead OpenFailure(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TXFileRead::Missing;
    // With O_NOFOLLOW a link at the path fails with this error, as does a chain of links that
    // never ends.
    case ELOOP:
        return TXFileRead::NotAFile;
    default:
        return TXFileRead::Unreadable;
    }
}

// Reads Fd to its end into Bytes; more than Limit bytes are refused.
TXFileRead ReadToEnd(int fd, qint64 expected, qint64 limit, QByteArray& bytes) {
    // The size may change while reading: room for one byte more than the limit tells.
    QByteArray read(qsizetype(std::min(expected, limit) + 1), Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        // A full buffer is either proof of a file over the limit or a reason to grow. With a limit
        // of 100 and a reported size of 10 the buffer goes 11, 22, 44, 88, 101, and is refused
        // once 101 bytes are in.
        if (got == read.size()) {
            if (got > limit)
                return TXFileRead::TooLarge;
            read.resize(qsizetype(std::min<qint64>(limit + 1, qint64(read.size()) * 2)));
        }
        const ssize_t n = ::read(fd, read.data() + got, size_t(read.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return TXFileRead::Unreadable;
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        return TXFileRead::TooLarge;
    read.truncate(got);
    bytes = read;
    return TXFileRead::Read;
}

} // namespace

TXFileRead ReadCheckedFile(const QString& path, qint64 limit, TXFileCheck check, QByteArray& bytes,
                           TXFileIdentity* identity) {
    // Cleared before the first return, so that a failed call leaves no bytes and no known identity
    // from an earlier one.
    bytes.clear();
    if (identity)
        *identity = {};
    // The system call would take the path as ending at a NUL and open another file.
    if (path.isEmpty() || path.contains(QChar(0)))
        return TXFileRead::Missing;
    const bool itself = check == TXFileCheck::OwnFileItself;
    // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
    const TXDescriptor fd(::open(QFile::encodeName(path).constData(),
                                 O_RDONLY | O_NONBLOCK | O_CLOEXEC | (itself ? O_NOFOLLOW : 0)));
    if (fd.get() < 0)
        return OpenFailure(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return TXFileRead::Unreadable;
    if (!S_ISREG(st.st_mode))
        return TXFileRead::NotAFile;
    if (itself && st.st_uid != ::geteuid())
        return TXFileRead::NotOwn;
    // Spares reading a file already known to be too large; ReadToEnd still counts, as the file may
    // grow.
    if (st.st_size > limit)
        return TXFileRead::TooLarge;
    const TXFileRead result = ReadToEnd(fd.get(), st.st_size, limit, bytes);
    if (result == TXFileRead::Read && identity)
        *identity = IdentityOf(st);
    return result;
}

TXFileIdentity OwnFileIdentityAt(const QString& path) {
    struct stat st {};
    // lstat does not follow a link, so a link fails the regular-file test here.
    if (path.isEmpty() || path.contains(QChar(0)) ||
        ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return {};
    return IdentityOf(st);
}

} // namespace XInstall
