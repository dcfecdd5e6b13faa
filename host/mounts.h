#pragma once
// Mounted file systems and their free space: /proc/self/mountinfo and statvfs.
#include <QString>

#include <cstdint>
#include <vector>

namespace host {

struct MountEntry {
    uint64_t Device = 0; // the st_dev of files on it (makedev(major, minor))
    QString MountPoint;
    QString FileSystemType; // as the kernel names it: "vfat", "exfat", "ntfs3", ...
    QString Source;         // the mounted device or resource
    QString Options;        // the file system's own options ("upperdir=...", ...)
};

std::vector<MountEntry> ReadMounts();
// The first mount of Device; False when it is not mounted.
bool FindMount(uint64_t device, MountEntry& mount);
// The file-system name as the system spells it ("FAT32", "NTFS", ...); a type the system
// has no name for is returned as the kernel names it. Clusters decides between "FAT" and
// "FAT32" for "vfat".
QString SystemFileSystemName(const QString& kernelType, int64_t clusters);

struct SpaceFacts {
    uint32_t BlockSize = 0; // the file system's allocation unit
    int64_t TotalBlocks = 0;
    int64_t FreeBlocks = 0;
    int64_t AvailableBlocks = 0; // free blocks the calling user may use
    uint32_t MaxNameLength = 0;
};
// The free-space facts of the file system that holds Path.
bool QuerySpace(const QString& path, SpaceFacts& facts);
// The device number of the file system that holds Path (0 when Path does not exist).
uint64_t DeviceOfPath(const QString& path);
// The device node (/dev/NAME) of a block device number; empty when there is none.
QString DeviceNode(uint64_t device);

} // namespace host
