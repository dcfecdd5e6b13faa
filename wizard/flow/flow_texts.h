#pragma once
// The language texts the wizard's pages show in the header, on the buttons and in their
// questions.
#include <cstdint>

namespace XQV {

enum TXKVTFlowTextId : uint32_t {
    // Headers ("..." or "!" follow some of them).
    ftActionHeader = 0x81003AF5,
    ftDiskHeader = 0x81004BE2,
    ftFileTypesHeader = 0x8100EE89,
    ftReadingHeader = 0x8100503A,
    ftScanDoneHeader = 0x810067CC,
    ftScanStoppedHeader = 0x8100C3DA,
    ftRestoringHeader = 0x8100D382,
    ftRestoredHeader = 0x81006FF9,
    ftRestoreFailedHeader = 0x810094F2,
    ftImageDoneHeader = 0x8100D967,
    ftImageStoppedHeader = 0x81009D8E,
    ftImageFailedHeader = 0x810077C6,
    // Buttons beyond the shared captions.
    ftStartButton = 0x81005E3F,
    ftRestoreButton = 0x8100BF5C,
    ftDoneButton = 0x810048F4,
    // Questions and messages.
    ftStopWorkQuestion = 0x86004670,
    ftStopScanQuestion = 0x860069E4,
    ftCloseScanQuestion = 0x8600A3C4, // closing the window during a scan ends the program
    ftLeaveQuestion = 0x8600E1DA,
    ftLeaveCheck = 0x82004822,
    ftDiskNotReady = 0x8600EA2F,
};

} // namespace XQV
