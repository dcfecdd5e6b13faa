#pragma once
// The installer's error record: one for the whole process (the installer runs on one
// thread), with the installer's own numbering. Input and output routines clear it on success
// and record their code on failure; it raises only when a caller asks for it.
#include "host/exceptions.h"

#include <QString>
#include <cstdint>

namespace XInstall {

enum TXInstallErrorCode : int32_t {
    xieNone = 0,
    xieStopped = 1,              // the run was stopped (dialog cancelled)
    xieUnspecified = 2,          // also raised when an exception is raised with no code recorded
    xieItemRaised = 4,           // an item raised without recording a code
    xieChecksumUnavailable = 10, // a checksum could not be computed
    xieChecksumMismatch = 11,    // a checksum differs, or a container record or tag is wrong
    xieBadContainerHeader = 12,  // a container header is wrong or the container is not open
    xieRead = 14,
    xieWrite = 15,
    xieContainerScan = 16,
    xieEndRecordMissing = 17,
    xieCreateFolder = 20,
    xieWriteFile = 23,
    xieFileNotFound = 25,
};

// Raised from the record; the message is the decimal code.
class EXError : public host::Exception {
public:
    explicit EXError(int32_t code) : host::Exception(QString::number(code)), code_(code) {}
    int32_t Code() const { return code_; }

private:
    int32_t code_;
};

class TXError {
public:
    int32_t Code = 0;
    int32_t SysCode = 0;
    QString Text;

    void Clear() {
        Code = 0;
        SysCode = 0;
        Text.clear();
    }
    void Set(int32_t code, int32_t sysCode = 0, const QString& text = QString()) {
        Code = code;
        SysCode = sysCode;
        Text = text;
    }
    // Records Code only when nothing is recorded yet.
    void SetIfEmpty(int32_t code, int32_t sysCode = 0, const QString& text = QString()) {
        if (Code == 0)
            Set(code, sysCode, text);
    }
    // Raises EXError with the recorded code, or 2 when none is recorded.
    [[noreturn]] void Raise() const { throw EXError(Code != 0 ? Code : xieUnspecified); }
};

// The process's record.
TXError& XError();

} // namespace XInstall
