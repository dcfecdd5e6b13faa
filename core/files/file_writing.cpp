#include "core/files/file_writing.h"

#include "host/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace XCore {

host::FileStream* OpenOrCreateFile(const QString& fileName) {
    try {
        return host::Construct<host::FileStream>(fileName, host::FileMode::OpenReadWrite,
                                                 host::ShareMode::Exclusive);
    } catch (const host::EFOpenError& e) {
        if (e.SystemCode() != ENOENT)
            throw;
    }
    return host::Construct<host::FileStream>(fileName, host::FileMode::CreateExclusive,
                                             host::ShareMode::Exclusive);
}

host::FileStream* CreateReplacementFile(const QString& fileName) {
    for (int attempt = 0;; ++attempt) {
        const QString name =
            QStringLiteral("%1.%2-%3.tmp").arg(fileName).arg(::getpid()).arg(attempt);
        try {
            return host::Construct<host::FileStream>(name, host::FileMode::CreateExclusive,
                                                     host::ShareMode::Exclusive);
        } catch (const host::EFCreateError& e) {
            if (e.SystemCode() != EEXIST || attempt >= 100)
                throw;
        }
    }
}

bool FinishReplacementFile(host::FileStream* replacement, const QString& fileName, bool keep) {
    const QByteArray temp = replacement->FileName().toLocal8Bit();
    keep = keep && replacement->Flush() &&
           std::rename(temp.constData(), fileName.toLocal8Bit().constData()) == 0;
    if (!keep)
        ::unlink(temp.constData());
    return keep;
}

} // namespace XCore
