// The version note of a program file, as the installer reads it from files it finds in the
// installation folder (the version search and the overwrite rules): any bytes, written into
// an in-memory file, must give a version or none, and an answer of none leaves it zero.
#include "host/file_version.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("file_version_fuzzer", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    host::FileVersion version{1, 1, 1, 1};
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (!host::ReadFileVersionNote(path, version) && version != host::FileVersion{})
        std::abort();
    return 0;
}
