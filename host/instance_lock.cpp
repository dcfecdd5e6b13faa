/*
 * Takes and probes a per-name lock file by trying the runtime folders in order. Acquire opens or
 * creates the file, checks it through its descriptor and asks for an exclusive flock; the
 * descriptor then lives in the lock object until its destructor closes it. IsHeld looks for that
 * lock under the same paths with a brief shared one. The file itself stays on disk, so its
 * existence says nothing; only the flock counts.
 */
#include "host/instance_lock.h"

#include "host/runtime_folder.h"

#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

const QString kSuffix = QStringLiteral(".lock");

// A regular file of ours; anything else planted under the name is not trusted.
bool isOwnRegularFile(int fd) {
    // Checks the open descriptor rather than the path, so the answer is about the very file that
    // gets locked.
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

InstanceLock::~InstanceLock() {
    ::close(fd_); // closing the last descriptor releases the flock
}

InstanceLock::Outcome InstanceLock::Acquire(const QString& name,
                                            std::unique_ptr<InstanceLock>& lock) {
    // Drops a lock the caller still holds first; otherwise taking the same name again would report
    // Held against itself.
    lock.reset();
    QStringList failures;
    for (const QString& folder : RuntimeFolderCandidates()) {
        const QString path = folder + u'/' + RuntimeFileName(name, kSuffix);
        if (!PrepareRuntimeFolder(folder)) {
            failures << folder + QStringLiteral(": ") +
                            QString::fromLocal8Bit(std::strerror(errno));
            continue;
        }
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 || !isOwnRegularFile(fd)) {
            // A file that opened but failed the check has left no meaningful errno, so EPERM is
            // reported for it.
            const int error = fd < 0 ? errno : EPERM;
            if (fd >= 0)
                ::close(fd);
            failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
            continue;
        }
        // flock belongs to the open file, not the process, so a second Acquire in the same process
        // conflicts too.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.reset(new InstanceLock(fd, path));
            return Outcome::Acquired;
        }
        // Saved at once, since close may change errno.
        const int error = errno;
        ::close(fd);
        // Ends the search: going on to the next folder could give a second instance a lock of its
        // own.
        if (error == EWOULDBLOCK)
            return Outcome::Held;
        failures << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    }
    if (failures.isEmpty())
        failures << QStringLiteral("no runtime folder");
    qWarning("The single-instance lock \"%s\" cannot be taken (%s)", qUtf8Printable(name),
             qUtf8Printable(failures.join(QStringLiteral("; "))));
    return Outcome::Failed;
}

bool InstanceLock::IsHeld(const QString& name) {
    // Looks in each folder, because the holder may have had to use a later one. A missing file
    // just means no holder there.
    for (const QString& folder : RuntimeFolderCandidates()) {
        const QString path = folder + u'/' + RuntimeFileName(name, kSuffix);
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A shared probe: two probes never block each other, and it is dropped at once.
        bool held = false;
        if (isOwnRegularFile(fd)) {
            if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
                ::flock(fd, LOCK_UN);
            else
                held = errno == EWOULDBLOCK;
        }
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

} // namespace host
