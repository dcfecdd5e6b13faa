#pragma once
// Language text ids of the help and about windows (the Close caption is kTextClose of
// button_texts.h).
#include <cstdint>

namespace XLoom {

enum : uint32_t {
    kTextHelp = 0x81007E5A,
    kTextAbout = 0x81008CFE,
    kTextCheckForUpdates = 0x8100F955,
    kTextVersion = 0x8100117B,
};

} // namespace XLoom
