/*
 * Forks a child that switches to another user, takes its locks and reports their number as one
 * byte through a pipe; the parent's blocking read of that byte is what makes the constructor wait
 * for the locks.
 */
#include "tests/support/other_user_locks.h"

#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

OtherUserLocks::OtherUserLocks(uid_t user, const QStringList& paths) {
    if (::geteuid() != 0)
        return;
    // Encoded before the fork: the child does no more than system calls.
    std::vector<QByteArray> names;
    for (const QString& path : paths)
        names.push_back(QFile::encodeName(path));
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // The groups go first and the user last: once the user id is no longer root's, the process
        // may not change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(3);
        unsigned char held = 0;
        for (const QByteArray& name : names) {
            const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ++held;
        }
        if (::write(report[1], &held, 1) != 1)
            ::_exit(4);
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    unsigned char held = 0;
    const bool told = child > 0 && ::read(report[0], &held, 1) == 1;
    ::close(report[0]);
    // End of file instead of a byte means the child ended early, so it is reaped here and child_
    // stays -1.
    if (child > 0 && !told) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return;
    }
    child_ = child;
    held_ = held;
}

OtherUserLocks::~OtherUserLocks() {
    if (child_ <= 0)
        return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
}

} // namespace testing_support
