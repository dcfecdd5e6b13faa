#pragma once
// The error codes of the system, recorded in the calling thread's error record.
#include <cstdint>

namespace XCore {

enum TXErrorCode : int32_t {
    xecRefused = -1, // data refused without a more specific reason
    xecNone = 0,
    xecTerminated = 1, // ended on request (or, in a worker's final record, finished)
    xecUnspecified = 3,
    xecSystem = 4,            // another system error; SysCode holds errno
    xecAccessDenied = 10,     // access denied when opening a volume
    xecDeviceNotReady = 11,   // device not found, not ready or gone
    xecSeek = 13,             // seek failure on a volume
    xecImageCopyStopped = 14, // image copy stopped at a read error at the user's choice
    xecDownloadWrite = 30,    // a downloaded file cannot be written
    xecFileNotFound = 31,
    xecFileAccessDenied = 33,
    xecEndOfData = 39, // read at or after the end of the data
    xecChecksumUnavailable = 40,
    xecChecksumMismatch = 41, // checksum mismatch or bad record
    xecBadContainerHeader = 42,
    xecRead = 44,
    xecWrite = 45,
    xecContainerScan = 46,
    xecEndRecordMissing = 47,
    xecNetwork = 1000,
    xecServerStatus = 1003,
};

} // namespace XCore
