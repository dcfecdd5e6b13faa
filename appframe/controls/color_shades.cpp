#include "appframe/controls/color_shades.h"

#include <algorithm>

namespace XLoom {

QColor ShiftLightness(const QColor& color, int amount) {
    const QColor hsl = color.toHsl();
    // Qt's lightness runs from 0 to 255; the shades are given on a scale of 0 to 240.
    const int lightness240 = (hsl.lightness() * 240 + 127) / 255;
    const int shifted = std::clamp(lightness240 + amount, 0, 240);
    QColor out;
    out.setHsl(hsl.hslHue(), hsl.hslSaturation(), (shifted * 255 + 120) / 240);
    return out.toRgb();
}

} // namespace XLoom
