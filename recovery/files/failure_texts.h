#pragma once
// Plain words for the failure an operation ended with, made from its error record: what
// failed, on which path, and the system's reason where it gave one. The texts come from the
// language once one is bound (SetFailureTextLookup); until then the built-in English wording
// is used.
#include "core/errors/error_data.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace XQV {

enum TXFailureTextId : uint32_t {
    ftDeviceDenied = 0x8600C0D1,   // one argument: the disk; how to be allowed to read it
    ftOpenDenied = 0x8600C0D2,     // one argument: the file or folder
    ftDeviceNotReady = 0x8600C0D3, // one argument: the disk
    ftCannotWrite = 0x8600C0D4,    // two arguments: the file, the reason
    ftCannotRead = 0x8600C0D5,     // two arguments: the file or disk, the reason
    ftFailed = 0x8600C0D6,         // two arguments: the file or disk, the reason
    ftDiskFull = 0x8200C0D7,       // the reasons the system gives most often, in plain words
    ftPermissionDenied = 0x8200C0D8,
    ftReadOnly = 0x8200C0D9,
    ftUnreadableSectors = 0x8200C0DA,
    ftUnexpected = 0x8200C0DB,    // one argument: the error's code
    ftDeviceBusy = 0x8600C0DC,    // one argument: the disk
    ftDeviceRefused = 0x8600C0DD, // one argument: the disk; denied to root as well
};

QString FailureTextOf(uint32_t id);
void SetFailureTextLookup(std::function<QString(uint32_t)> lookup);

// The message for Error. Its text names the path, or the name of a file inside Folder (a
// restored file). A block device that cannot be opened says why: in use by the system,
// refused even to root, or (for another user) that reading one needs the "disk" group or
// root.
QString FailureMessage(const XCore::TXErrorData& error, const QString& folder = QString());

} // namespace XQV
