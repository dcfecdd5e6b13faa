#pragma once
// The volumes the system offers: partitions, and whole disks without partitions (memory
// cards formatted without a partition table), from /sys/class/block, with their mount
// points from /proc/self/mountinfo and their labels and file-system names.
#include "host/mounts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace host {

enum class DriveKind { Unknown, Removable, Fixed, Remote, CDROM, RamDisk };

struct DriveInfo {
    QString Device; // the device node, such as "/dev/sdb1": the drive's root for the system
    int64_t Size = 0;
    DriveKind Kind = DriveKind::Unknown;
    QString MountPoint; // empty when not mounted
    QString Label;
    QString FileSystemName;    // as the system spells it ("FAT32", "NTFS", ...); empty when unknown
    uint64_t DeviceNumber = 0; // makedev(major, minor); 0 when the system gives none
    // False for a reader without a medium and for a device this user may not open.
    bool Ready = true;
    // Why the device could not be opened (the system's error number); 0 when it opened or
    // was not tried (no medium).
    int OpenError = 0;
};

// Where the drive list reads from; tests point it at a tree of their own.
struct DriveListSource {
    QString BlockClass = QStringLiteral("/sys/class/block");
    QString DeviceFolder = QStringLiteral("/dev");
    QString LabelFolder = QStringLiteral("/dev/disk/by-label");
    std::function<std::vector<MountEntry>()> Mounts = ReadMounts;
    // The device number of the file system of "/".
    std::function<uint64_t()> RootDevice = [] { return DeviceOfPath(QStringLiteral("/")); };
};

// In the kernel's order of device names, except that the drives of the disk the running
// system lives on come after all others: a card is never behind the system's partitions. A
// card reader without a card is listed with size 0.
std::vector<DriveInfo> ListDrives(const DriveListSource& source = {});

} // namespace host
