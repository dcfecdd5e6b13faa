#include "host/memory_policy.h"

#include <malloc.h>

namespace host {

void ReturnLargeBlocksOnFree() {
    constexpr int kLargeBlock = 1 << 20;
    // A fixed threshold also stops the library from moving it.
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    constexpr int kKeptAtTop = 4 << 20;
    ::mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
}

} // namespace host
