/*
 * Copies the device path of each drive the host lists, keeping the host's order.
 */
#include "core/volume/drive_list.h"

#include "host/drive_list.h"

namespace XCore {

void GetLogicalDriveList(QStringList& list) {
    list.clear();
    for (const host::DriveInfo& drive : host::ListDrives())
        list.append(drive.Device);
}

} // namespace XCore
