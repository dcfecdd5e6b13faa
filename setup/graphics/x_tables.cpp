/*
 * Builds the cosine ramp once, on the first call, and returns that same table afterwards.
 */
#include "setup/graphics/x_tables.h"

#include <cmath>
#include <numbers>

namespace XInstall {

const TXCosineRamp& CosineRamp() {
    static const TXCosineRamp ramp = [] {
        TXCosineRamp r{};
        for (int i = 0; i < 256; ++i) {
            r.Values[i] = float(64.0 - 64.0 * std::cos(i * std::numbers::pi / 255.0));
            // Rounded, the end is 128, within a byte.
            r.Bytes[i] = uint8_t(std::lround(r.Values[i]));
        }
        return r;
    }();
    return ramp;
}

} // namespace XInstall
