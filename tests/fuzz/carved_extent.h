#pragma once
// What the carver lists of a file an end finder found at the start of a medium: the whole
// file or, for one cut off by the medium's end, the part of it up to that end.
#include "core/volume/blocks.h"

#include <algorithm>
#include <cstdint>

namespace fuzz_carving {

// True when the bytes listed for a file whose last byte is End, found at 0 on a medium of
// Size bytes, are exactly the file's bytes that lie on the medium.
inline bool ListsThePartOnTheMedium(int64_t size, int64_t end) {
    XCore::TXBlocks medium;
    medium.Add(0, size);
    XCore::TXBlocks listed;
    listed.AssignRange(medium, medium.PhysicalOffset(0), medium.PhysicalOffset(end));
    return listed.Total() == std::min(end, size - 1) + 1;
}

} // namespace fuzz_carving
