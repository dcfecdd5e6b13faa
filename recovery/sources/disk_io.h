#pragma once
// Disk sources: a volume (device, partition) or a disk image file made by the imaging
// operation, with the volume facts and the kind of file system the volume holds.
#include "core/volume/disk_info.h"
#include "recovery/sources/stream_io.h"

namespace XQV {

// File-system kinds; only FAT16 and FAT32 have a reader.
enum TXFileSystemKind : uint8_t {
    fsUnknown = 0,
    fsFAT = 1,
    fsFAT12 = 2,
    fsFAT16 = 3,
    fsFAT32 = 4,
    fsExFAT = 5,
    fsNTFS = 6,
    fsCDFS = 7,
    fsHFS = 9,
};

class TXCustomDiskIO : public TXStreamIO {
    X_OBJECT(TXCustomDiskIO, TXStreamIO)
public:
    // The buffer size of source streams.
    static constexpr int32_t BufferSize = 0x40000;

    const XCore::TXDiskInfoRecord& DiskInfo() const { return diskInfo_; }
    uint8_t FileSystemKind() const { return fileSystemKind_; }
    // The facts for filling in: the FAT view completes the geometry a volume left out.
    XCore::TXDiskInfoRecord& MutableDiskInfo() { return diskInfo_; }
    // Replaces the size that readers of the source use, the stream's size with it.
    void SetDiskSize(int64_t size);

protected:
    explicit TXCustomDiskIO(host::Component* owner = nullptr) : TXStreamIO(owner) {}
    // The kind from the reported file-system name, refined from the boot sector's type
    // texts; leaves no error behind when none was recorded before.
    void DetectFileSystem();

private:
    XCore::TXDiskInfoRecord diskInfo_;
    uint8_t fileSystemKind_ = fsUnknown;
};

// A disk image file: the raw bytes of a volume, perhaps followed by the facts trailer.
class TXFileDiskIO : public TXCustomDiskIO {
    X_OBJECT(TXFileDiskIO, TXCustomDiskIO)
public:
    // The trailer is looked for only this far before the end of the file.
    static constexpr int64_t TrailerSearchSize = 32768;

    explicit TXFileDiskIO(host::Component* owner = nullptr) : TXCustomDiskIO(owner) {}

protected:
    // A missing file gives 31, a file in use 33.
    void DoOpen() override;
};

// A volume, opened read-only.
class TXDiskIO : public TXCustomDiskIO {
    X_OBJECT(TXDiskIO, TXCustomDiskIO)
public:
    explicit TXDiskIO(host::Component* owner = nullptr) : TXCustomDiskIO(owner) {}
    // The volume's bytes followed by the facts trailer.
    bool SaveTo(host::Stream* destination) override;

protected:
    // A missing or unready volume gives 11, access denied 10.
    void DoOpen() override;
    bool DoReopen() override;
};

} // namespace XQV
