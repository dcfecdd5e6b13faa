#pragma once
// Lighter and darker shades of a colour: the lightness on a scale of 0 to 240 moves by the
// given amount, hue and saturation stay.
#include <QColor>

namespace XLoom {

QColor ShiftLightness(const QColor& color, int amount);
// A shade for shadows (Amount is usually negative) and one for highlights.
inline QColor GetShadowColor(const QColor& color, int amount = -50) {
    return ShiftLightness(color, amount);
}
inline QColor GetHighLightColor(const QColor& color, int amount = 19) {
    return ShiftLightness(color, amount);
}

} // namespace XLoom
