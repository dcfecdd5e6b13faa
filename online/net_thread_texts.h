#pragma once
// The language texts of a transfer's progress and outcome.
#include <cstdint>

namespace XLoom {

enum TXNetThreadTextId : uint32_t {
    kTextTransferSpeed = 0x82000712,    // "Speed: %0.2f KB/s"
    kTextTransferTotals = 0x8200D415,   // time left, done, total, percent
    kTextTransferNoTotals = 0x8200C8FC, // done, the total being unknown
    kTextTransferFinished = 0x8200F2A9, // done, and the time it took
    kTextHourWord = 0x83008E4C,
    kTextMinuteWord = 0x8300CBAA,
    kTextSecondWord = 0x830078F3,
    kTextFileNotDownloaded = 0x86003175, // the file's name
    kTextServerUnreachable = 0x86006DC8,
};

} // namespace XLoom
