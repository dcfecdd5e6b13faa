#pragma once
// The installer's arithmetic tables: the byte quotients (the program's table, i div j with 0
// in row and column 0) and the cosine ramp, 64 - 64 cos(i pi / 255) for i from 0 to 255,
// which rises smoothly from 0 to 128.
#include "core/container/byte_quotients.h"

#include <array>
#include <cstdint>

namespace XInstall {

using XCore::ByteQuotients;
using XCore::TXByteQuotients;

struct TXCosineRamp {
    std::array<float, 256> Values;
    std::array<uint8_t, 256> Bytes; // the values rounded
};
// Filled on first use.
const TXCosineRamp& CosineRamp();

} // namespace XInstall
