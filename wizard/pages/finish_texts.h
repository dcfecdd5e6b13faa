#pragma once
// The language texts of the finish page.
#include <cstdint>

namespace XQV {

enum TXQVFinishTextId : uint32_t {
    ftFolderBox = 0x8200158A,
    ftOpenFolder = 0x81000F42,
    ftCannotOpenFolder = 0x8600158B, // one argument: the folder
};

} // namespace XQV
