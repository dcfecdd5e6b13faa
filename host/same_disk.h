#pragma once
// Whether writing to a path would land on the medium being recovered: the same device, a
// partition of the same disk, a volume built on that disk (mapped, RAID or encrypted), the
// image file being read, or a file system kept in any of these (a loop device over the image,
// a FUSE mount that names its device or file). Used to refuse writing recovered data onto
// the medium it is recovered from.
#include <QSet>
#include <QString>

namespace host {

enum class TargetPlace {
    Elsewhere,   // writing there never touches the source
    OnSource,    // writing there lands on the source's disk or in the source file
    Untraceable, // a FUSE mount whose backing store the kernel does not name
};

// Where writing Path (a file or folder; its nearest existing ancestor is taken, symlinks and
// bind mounts resolved) lands, measured against Source: a block device, which stands for the
// whole disks it lies on, or an image file, which stands for itself and for every loop
// device over it. A new file beside an image file is Elsewhere: it never changes the image.
TargetPlace PlaceOfTarget(const QString& path, const QString& source);

// True when Path (a file or folder; its nearest existing ancestor is taken) is stored on
// the disk that holds the block device DevicePath. False when DevicePath is not a block
// device (an image file) or either cannot be examined.
bool LiesOnDevice(const QString& path, const QString& devicePath);

// The sysfs folders of the whole disks a block device lies on, from its sysfs node: a
// partition gives its disk, a volume built on other devices the disks of each of them.
// SysRoot stands for /sys.
QSet<QString> WholeDisksOf(const QString& sysNode, const QString& sysRoot = QStringLiteral("/sys"));

// Whether a FUSE file-system type names a service that keeps no local disk's data (network
// shares, phones, desktop portals), so that it cannot hold a medium being recovered.
bool IsRemoteFuseType(const QString& type);

} // namespace host
