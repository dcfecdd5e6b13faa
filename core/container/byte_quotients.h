#pragma once
// Byte arithmetic of the image code: the quotient i div j of two bytes from a table, 0 in
// row 0 and column 0.
#include <cstdint>

namespace XCore {

using TXByteQuotients = uint8_t[256][256];

// Filled on first use, then shared by every thread.
const TXByteQuotients& ByteQuotients();

} // namespace XCore
