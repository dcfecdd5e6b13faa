/*
 * Sizes and empties the two parallel arrays together, so that an index valid in one is valid in
 * the other.
 */
#include "recovery/fat/cluster_map.h"

namespace XQV {

void TXClusterArray::Resize(uint32_t count) {
    Clear();
    next_.assign(count, 0);
    states_.assign(count, TXClusterState::clAvailable);
}

void TXClusterArray::Clear() {
    next_.clear();
    next_.shrink_to_fit();
    states_.clear();
    states_.shrink_to_fit();
}

} // namespace XQV
