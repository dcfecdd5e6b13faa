#pragma once
// Language text ids of the captions that the command rows, message boxes and the wizard's
// buttons share; one list, so that any unit may use several of these at once.
#include <cstdint>

namespace XLoom {

enum : uint32_t {
    kTextOK = 0x81004792,
    kTextClose = 0x8100CAD2,
    kTextContinue = 0x81005034,
    kTextYes = 0x8100AF97,
    kTextNo = 0x8100B6D6,
    kTextStop = 0x81002A49,
    kTextBack = 0x8100257F,
    kTextNext = 0x81002000,
    kTextExit = 0x81008C1F,
    kTextRun = 0x81003288,
    kTextOpenFolder = 0x81000F42,
    kTextCancel = 0x8100BEF5,
    kTextOpen = 0x810016B8,
};

} // namespace XLoom
