#pragma once
// Numeric thread ids, as the error registry keys its records.
#include <cstdint>

namespace host {

// The calling thread's id (the kernel's thread id).
uint32_t CurrentThreadId();
// The id of the process's main thread (on Linux the process id).
uint32_t MainThreadId();
inline bool IsMainThread() {
    return CurrentThreadId() == MainThreadId();
}

} // namespace host
