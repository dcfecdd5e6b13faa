#pragma once
// The volumes the system offers: partitions, and whole disks without partitions (memory
// cards formatted without a partition table), from /sys/class/block, with their mount
// points from /proc/self/mountinfo and their labels and file-system names.
#include <QString>

#include <cstdint>
#include <vector>

namespace host {

enum class DriveKind { Unknown, Removable, Fixed, Remote, CDROM, RamDisk };

struct DriveInfo {
    QString Device; // the device node, such as "/dev/sdb1": the drive's root for the system
    int64_t Size = 0;
    DriveKind Kind = DriveKind::Unknown;
    QString MountPoint; // empty when not mounted
    QString Label;
    QString FileSystemName; // as the system spells it ("FAT32", "NTFS", ...); empty when unknown
};

// In the kernel's order of device names. A card reader without a card is listed with size 0.
std::vector<DriveInfo> ListDrives();

} // namespace host
