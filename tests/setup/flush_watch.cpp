#include "tests/setup/flush_watch.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace XInstallTests {

namespace {

struct Watch {
    std::mutex Mutex;
    bool Active = false;
    QString Folder;
    int FailWith = 0;
    QList<FlushEvent> Events;
};

Watch& TheWatch() {
    static Watch* watch = new Watch;
    return *watch;
}

// Records the flush of Fd when it is the watched folder or lies below it; answers the errno the
// flush is to fail with (0: it goes to the kernel).
int Observe(int fd) {
    Watch& watch = TheWatch();
    std::lock_guard guard(watch.Mutex);
    if (!watch.Active)
        return 0;
    char target[PATH_MAX] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    struct stat st {};
    if (n <= 0 || ::fstat(fd, &st) != 0)
        return 0;
    const QString path = QFile::decodeName(QByteArray(target, int(n)));
    if (!(path + u'/').startsWith(watch.Folder))
        return 0;
    const bool folder = S_ISDIR(st.st_mode);
    watch.Events << FlushEvent{path, folder, qint64(st.st_size),
                               folder ? QDir(path).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot)
                                      : QStringList()};
    return folder ? 0 : watch.FailWith;
}

int Flush(int fd, long call) {
    if (const int error = Observe(fd)) {
        errno = error;
        return -1;
    }
    return int(::syscall(call, fd));
}

} // namespace

FlushWatch::FlushWatch(const QString& folder, int failWith) {
    Watch& watch = TheWatch();
    std::lock_guard guard(watch.Mutex);
    watch.Active = true;
    watch.Folder = folder.endsWith(u'/') ? folder : folder + u'/';
    watch.FailWith = failWith;
    watch.Events.clear();
}

FlushWatch::~FlushWatch() {
    Watch& watch = TheWatch();
    std::lock_guard guard(watch.Mutex);
    watch.Active = false;
    watch.Events.clear();
}

QList<FlushEvent> FlushWatch::Events() const {
    Watch& watch = TheWatch();
    std::lock_guard guard(watch.Mutex);
    return watch.Events;
}

} // namespace XInstallTests

// The system's own calls, watched: the program code linked into this binary calls these.
extern "C" int fsync(int fd) {
    return XInstallTests::Flush(fd, SYS_fsync);
}

extern "C" int fdatasync(int fd) {
    return XInstallTests::Flush(fd, SYS_fdatasync);
}
