#pragma once
// The class library's file stream over a POSIX file descriptor. Open modes follow the
// class library; share modes become advisory locks (flock), since Linux has no sharing
// violations of its own.
#include "host/stream.h"

namespace host {

enum class FileMode {
    Create,          // create, or truncate an existing file
    CreateExclusive, // create a new file only: never opens an existing file or follows a link
    OpenRead,
    OpenWrite,
    OpenReadWrite,
};

enum class ShareMode {
    DenyNone,  // no lock
    DenyWrite, // shared lock: others may read
    Exclusive, // exclusive lock
};

class FileStream : public Stream {
    X_OBJECT(FileStream, Stream)
public:
    // Raises EFCreateError or EFOpenError with the system error number when opening fails.
    FileStream(const QString& fileName, FileMode mode, ShareMode share = ShareMode::DenyNone);
    ~FileStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 GetSize() override;
    void SetSize(qint64 newSize) override;

    const QString& FileName() const { return fileName_; }
    int Handle() const { return fd_; }
    // Writes buffered data through to the device.
    bool Flush();

private:
    FileStream() = default;
    QString fileName_;
    int fd_ = -1;
};

} // namespace host
