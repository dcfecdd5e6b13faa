#pragma once
// The data the long operations share: the wanted types, the open source, the FAT view, the
// bytes claimed by listed files, and the found files.
#include "core/base/persistent.h"
#include "core/volume/blocks.h"

#include <QStringList>
#include <atomic>
#include <memory>

namespace XQV {

class TXCustomDiskIO;
class TXFileDiskIO;
class TXDiskIO;
class TXQVFATDisk;
class TXQVFileCollection;

class TXQVData : public XCore::TXPersistent {
    X_OBJECT(TXQVData, XCore::TXPersistent)
public:
    ~TXQVData() override;

    // When a scan started; after it ended, the time it took (days).
    double StartTime = 0;
    XCore::TXBlocks Claimed;
    // The found files; the collection belongs to whoever shows them.
    TXQVFileCollection* FoundFiles = nullptr;
    // The files the last restore wrote whole; set before its end is announced.
    std::atomic<int> RestoredFiles{0};

    // The lower-case extensions, with the dot, that a scan keeps (sorted, no duplicates).
    const QStringList& WantedTypes() const { return wantedTypes_; }
    void SetWantedTypes(const QStringList& types);
    bool IsWanted(const QString& extension) const;

    TXCustomDiskIO* CurrentIO() const { return currentIO_; }
    void SetCurrentIO(TXCustomDiskIO* io) { currentIO_ = io; }
    TXFileDiskIO* ImageIO() const { return imageIO_; }
    TXDiskIO* DiskIO() const { return diskIO_; }
    TXQVFATDisk* FATDisk() const { return fatDisk_; }

    // No current source, both sources closed, the FAT view cleared.
    void Clear() override;

protected:
    TXQVData() = default;
    void Initialize() override;

private:
    QStringList wantedTypes_;
    TXCustomDiskIO* currentIO_ = nullptr;
    TXFileDiskIO* imageIO_ = nullptr;
    TXDiskIO* diskIO_ = nullptr;
    TXQVFATDisk* fatDisk_ = nullptr;
};

} // namespace XQV
