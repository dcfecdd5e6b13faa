#pragma once
// The language texts of the welcome page.
#include <cstdint>

namespace XQV {

enum TXQVWelcomeTextId : uint32_t {
    wtWelcome = 0x8100ED30,
    wtAbout = 0x8200EF6D,
};

} // namespace XQV
