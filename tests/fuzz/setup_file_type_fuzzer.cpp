// The desktop's file-type registrations: a mimeapps.list text and a desktop entry, its Exec
// value split into arguments.
#include "setup/base/file_type_program.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)DefaultApplicationsOf(bytes, QStringLiteral("image/jpeg"));
    QStringList arguments;
    (void)SplitExecValue(DesktopEntryExec(bytes), arguments);
    (void)SplitExecValue(QString::fromUtf8(bytes), arguments);
    return 0;
}
