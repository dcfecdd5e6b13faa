#pragma once
// The pixel and size records of the picture routines. The records are packed, so a row of
// TXRGBAColor is the memory of a 32-bit scanline (blue, green, red, alpha).
#include "host/system_colors.h"

#include <QString>
#include <cstdint>

namespace XMedia {

#pragma pack(push, 1)

struct TXSize {
    int32_t Width = 0;
    int32_t Height = 0;

    void Clear() { Width = Height = 0; }
    bool IsEmpty() const { return Width == 0 || Height == 0; }
    QString ToString() const { return QStringLiteral("%1x%2").arg(Width).arg(Height); }
    bool operator==(const TXSize&) const = default;
};

struct TXPixWeight {
    int32_t SourceIndex = 0;
    float Weight = 0;
};

struct TXRGBColor {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;

    static TXRGBColor FromColor(host::TColor color);
    host::TColor ToColor() const { return host::TColor(Red | Green << 8 | Blue << 16); }
    bool IsGray() const { return Red == Green && Green == Blue; }
};

struct TXRGBAColor {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Alpha = 0;
};

#pragma pack(pop)

static_assert(sizeof(TXSize) == 8 && sizeof(TXPixWeight) == 8);
static_assert(sizeof(TXRGBColor) == 3 && sizeof(TXRGBAColor) == 4);

} // namespace XMedia
