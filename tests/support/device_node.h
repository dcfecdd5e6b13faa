#pragma once
// The block device behind a folder, for tests of the checks that keep writes off a medium.
#include <QString>

namespace testing_support {

// The device node in /dev of the file system that holds Path; empty when there is none
// (a container without device nodes, a network or memory file system).
QString DeviceNodeOf(const QString& path);

} // namespace testing_support
