#pragma once
// The language texts of the disk page.
#include <cstdint>

namespace XQV {

enum TXQVDiskTextId : uint32_t {
    dkSelectDrive = 0x820090F9,
    dkRefreshDrives = 0x8100C6C9,
    dkDoNotWrite = 0x82001FA7,
    dkCardHelp = 0x8200B67F,
    dkSize = 0x8200131A,
    dkStandardSize = 0x82007493,
    dkOtherSize = 0x8200B0FE,
    dkSizeUnknown = 0x8200A165,
};

// The language item that helps find a card that is not listed.
constexpr const char* kCardHelpItem = "kvtcardhelp";

} // namespace XQV
