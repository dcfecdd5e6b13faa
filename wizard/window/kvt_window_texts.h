#pragma once
// The language texts of the main window.
#include <cstdint>

namespace XQV {

enum TXKVTWindowTextId : uint32_t {
    ktAbout = 0x81008CFE,
    ktHelp = 0x81007E5A,
};

} // namespace XQV
