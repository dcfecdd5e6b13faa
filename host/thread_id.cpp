/*
 * Asks the kernel once per thread and keeps the id in thread-local storage.
 */
#include "host/thread_id.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace host {

uint32_t CurrentThreadId() {
    thread_local const uint32_t id = uint32_t(::syscall(SYS_gettid));
    return id;
}

uint32_t MainThreadId() {
    return uint32_t(::getpid());
}

} // namespace host
