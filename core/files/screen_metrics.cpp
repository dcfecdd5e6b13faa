/*
 * Keeps one set of screen metrics for the process and scales lengths from 96 dots per inch.
 * Start-up passes the primary screen's resolution to SetScreenResolution, which refills the set
 * through ScaleDPI and MulDiv. Before that, ScaledValues is empty and the System sizes are 0.
 */
#include "core/files/screen_metrics.h"

#include "host/screen_metrics.h"

#include <cstdlib>
#include <limits>

namespace XCore {

namespace {

TXScreenMetrics metrics;

// The system's sizes at 96 dots per inch.
constexpr TXSystemMetrics kAt96{1,   3,  2,  4,  17, 17, 32, 75, 13, 19,
                                160, 17, 16, 19, 17, 23, 20, 23, 17};

TXSystemMetrics ScaledSystem(const TXSystemMetrics& m) {
    auto s = [](int v) { return ScaleDPI(v); };
    // The values are matched by position, so their order must follow the fields of
    // TXSystemMetrics.
    return {s(m.Border),    s(m.DialogFrame), s(m.Edge),         s(m.Frame),     s(m.HScrollBar),
            s(m.HThumb),    s(m.Icon),        s(m.IconSpacing),  s(m.MenuCheck), s(m.MenuSize),
            s(m.Minimized), s(m.SizeBox),     s(m.SmallIcon),    s(m.SmallSize), s(m.VScrollBar),
            s(m.Caption),   s(m.Menu),        s(m.SmallCaption), s(m.VThumb)};
}

} // namespace

int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product is formed in 64 bits, where two ints cannot overflow.
    const long long product = (long long)value * numerator;
    long long quotient = product / denominator;
    const long long rest = product % denominator;
    // Division cuts toward zero, so half or more moves away from it: 3 * 144 / 96 is 4 rest 48,
    // which gives 5. The sign comes from the operands because a quotient of 0 has none.
    if (2 * std::llabs(rest) >= std::llabs((long long)denominator))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

int ScaleDPI(int value) {
    return MulDiv(value, metrics.PixelsPerInchY, 96);
}

const TXScreenMetrics& ScreenMetrics() {
    return metrics;
}

void SetScreenResolution(int dpiX, int dpiY) {
    // Both resolutions are stored first, because ScaleDPI below reads the vertical one from
    // metrics.
    metrics.PixelsPerInchX = dpiX;
    metrics.PixelsPerInchY = dpiY;
    metrics.Scaled = !(dpiX == 96 && dpiY == 96);
    metrics.ScaledValues.clear();
    for (int v = 1; v <= 21; ++v)
        metrics.ScaledValues[v] = ScaleDPI(v);
    for (int v : {23, 32, 48, 64, 75, 100})
        metrics.ScaledValues[v] = ScaleDPI(v);
    metrics.System = ScaledSystem(kAt96);
}

void StartupScreenMetrics() {
    const host::ScreenResolution r = host::PrimaryScreenResolution();
    SetScreenResolution(r.X, r.Y);
}

} // namespace XCore
