#pragma once
// The roots of the logical drives the system reports: the device paths of its volumes.
#include <QStringList>

namespace XCore {

// Clears List and adds each drive's root; nothing when the system reports none.
void GetLogicalDriveList(QStringList& list);

} // namespace XCore
