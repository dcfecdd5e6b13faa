#pragma once
// Whether a path lies on a given device: the same device, or a partition of the same disk.
// Used to refuse writing recovered data onto the medium it is recovered from.
#include <QString>

namespace host {

// True when Path (a file or folder; its nearest existing ancestor is taken) is stored on
// the disk that holds the block device DevicePath. False when DevicePath is not a block
// device (an image file) or either cannot be examined.
bool LiesOnDevice(const QString& path, const QString& devicePath);

} // namespace host
