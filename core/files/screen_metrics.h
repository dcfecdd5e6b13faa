#pragma once
// The screen's resolution and the sizes of the system's window parts, read at start-up.
// Pixel lengths are written for 96 dots per inch and scaled with ScaleDPI.
#include <QMap>

namespace XCore {

struct TXSystemMetrics {
    int Border, DialogFrame, Edge, Frame, HScrollBar, HThumb, Icon, IconSpacing, MenuCheck,
        MenuSize, Minimized, SizeBox, SmallIcon, SmallSize, VScrollBar, Caption, Menu, SmallCaption,
        VThumb;
};

struct TXScreenMetrics {
    int PixelsPerInchX = 96;
    int PixelsPerInchY = 96;
    // True unless both resolutions are 96.
    bool Scaled = false;
    // The values 1 to 21, 23, 32, 48, 64, 75 and 100 scaled to the vertical resolution.
    QMap<int, int> ScaledValues;
    TXSystemMetrics System{};
};

// Value * Numerator / Denominator rounded half away from zero; -1 when Denominator is 0 or
// the result does not fit 32 bits.
int MulDiv(int value, int numerator, int denominator);
// Value scaled from 96 dots per inch to the screen's vertical resolution.
int ScaleDPI(int value);
const TXScreenMetrics& ScreenMetrics();
// Reads the screen (96 by 96 without a GUI) or takes the given resolution.
void StartupScreenMetrics();
void SetScreenResolution(int dpiX, int dpiY);

} // namespace XCore
