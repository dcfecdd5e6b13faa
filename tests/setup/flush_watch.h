#pragma once
// The flushes this process asks of the system, seen at the calls themselves (this test binary
// provides fsync and fdatasync, which pass each call on to the kernel): while a FlushWatch
// stands, every flush of its folder and of a file or folder below it is recorded, and the flushes
// of files may be made to fail, as a disk that reports a write error only then does.
#include <QList>
#include <QString>
#include <QStringList>

namespace XInstallTests {

struct FlushEvent {
    QString Path;      // where the file or folder was at the flush
    bool Folder;       // a folder's flush (its entries are on disk)
    qint64 Size;       // a file's size at its flush
    QStringList Names; // a folder's entries at its flush
};

class FlushWatch {
public:
    // Watches the flushes of Folder and below it; a FailWith other than 0 makes each flush of a
    // file fail with that errno.
    explicit FlushWatch(const QString& folder, int failWith = 0);
    ~FlushWatch();
    FlushWatch(const FlushWatch&) = delete;
    FlushWatch& operator=(const FlushWatch&) = delete;

    // The flushes so far, in their order.
    QList<FlushEvent> Events() const;
};

} // namespace XInstallTests
