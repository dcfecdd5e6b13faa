/*
 * Splits a host colour, looked up first if it is a system one, into bytes: 0x0000FF gives Red 255.
 */
#include "appframe/images/media_types.h"

namespace XMedia {

TXRGBColor TXRGBColor::FromColor(host::TColor color) {
    const uint32_t value =
        host::IsSystemColor(color) ? host::GetSysColor(color & 0xFF) : uint32_t(color);
    TXRGBColor c;
    c.Red = uint8_t(value);
    c.Green = uint8_t(value >> 8);
    c.Blue = uint8_t(value >> 16);
    return c;
}

} // namespace XMedia
