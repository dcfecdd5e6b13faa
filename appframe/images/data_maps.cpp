/*
 * Adds per-column counters to the weight map and keeps them in step with its cells whenever the
 * map is resized, cleared or copied.
 */
#include "appframe/images/data_maps.h"

namespace XMedia {

X_DEFINE_CLASS(TXPixWeightMap)
X_DEFINE_CLASS(TXByteMap)
X_DEFINE_CLASS(TXRGBMap)
X_DEFINE_CLASS(TXRGBAMap)

bool TXPixWeightMap::Add(int32_t pixel, int32_t sourceIndex, float weight) {
    // The count doubles as the next free row: at height 3, a pixel's fourth Add is refused.
    int32_t& count = counts_[size_t(pixel)];
    if (count >= Height())
        return false;
    At(count, pixel) = TXPixWeight{sourceIndex, weight};
    ++count;
    return true;
}

void TXPixWeightMap::CopyData(const TXPixWeightMap& other) {
    TXDataMap::CopyData(other);
    counts_ = other.counts_;
}

void TXPixWeightMap::Allocate() {
    TXDataMap::Allocate();
    counts_.assign(size_t(Width()), 0);
}

bool TXPixWeightMap::AssignFrom(host::Persistent* source) {
    if (!TXDataMap::AssignFrom(source))
        return false;
    if (auto* other = dynamic_cast<TXPixWeightMap*>(source); other && !other->IsEmpty())
        counts_ = other->counts_;
    return true;
}

} // namespace XMedia
