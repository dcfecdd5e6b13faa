#pragma once
// Whether a path lies on a given device: the same device, a partition of the same disk, or
// a volume built on that disk (mapped, RAID or encrypted). Used to refuse writing recovered
// data onto the medium it is recovered from.
#include <QSet>
#include <QString>

namespace host {

// True when Path (a file or folder; its nearest existing ancestor is taken) is stored on
// the disk that holds the block device DevicePath. False when DevicePath is not a block
// device (an image file) or either cannot be examined.
bool LiesOnDevice(const QString& path, const QString& devicePath);

// The sysfs folders of the whole disks a block device lies on, from its sysfs node: a
// partition gives its disk, a volume built on other devices the disks of each of them.
// SysRoot stands for /sys.
QSet<QString> WholeDisksOf(const QString& sysNode, const QString& sysRoot = QStringLiteral("/sys"));

} // namespace host
