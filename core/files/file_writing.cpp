/*
 * Opens a file for exclusive use, trying the existing one first and creating it only when it is
 * missing.
 */
#include "core/files/file_writing.h"

#include "host/exceptions.h"

#include <cerrno>

namespace XCore {

host::FileStream* OpenOrCreateFile(const QString& fileName) {
    try {
        return host::Construct<host::FileStream>(fileName, host::FileMode::OpenReadWrite,
                                                 host::ShareMode::Exclusive);
    } catch (const host::EFOpenError& e) {
        if (e.SystemCode() != ENOENT)
            throw;
    }
    // Should the file appear after the failed open, exclusive creation raises instead of opening
    // it.
    return host::Construct<host::FileStream>(fileName, host::FileMode::CreateExclusive,
                                             host::ShareMode::Exclusive);
}

} // namespace XCore
