/*
 * Writes a buffer in steps of at most 1 MiB, moving past what each call took; a call that takes
 * nothing counts as failure.
 */
#include "host/descriptor_writes.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace host {

bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace host
