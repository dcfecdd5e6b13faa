#pragma once
// The texts of the main data module: the about window's words, the licence window's caption
// and the message of a scan that found nothing.
#include <cstdint>

namespace XQV {

enum TXUniQTextId : uint32_t {
    utVersion = 0x8100117B,
    utLicence = 0x81006012,
    utSupport = 0x82007CDE,
    utWebSite = 0xC100785A,
    utNoFiles = 0x860073AB,
};

} // namespace XQV
