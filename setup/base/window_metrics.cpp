/*
 * Scales form lengths from 96 dots per inch to the screen's resolution, using a table filled at
 * construction, and passes cursor and component-name requests on to the core.
 */
#include "setup/base/window_metrics.h"

#include "core/base/component.h"
#include "core/windows/screen_cursors.h"
#include "host/screen_metrics.h"

#include <cstdlib>

namespace XInstall {

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // 64 bits hold the product of any two ints.
    const long long p = static_cast<long long>(a) * b;
    // Rounds the magnitudes and puts the sign back after: 2 * 120 / 96 is (240 + 48) / 96 = 3, and
    // -2 gives -3.
    const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
    return int((p < 0) != (c < 0) ? -q : q);
}

TXScaledMetrics::TXScaledMetrics(int pixelsPerInch)
    : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96) {
    for (size_t i = 0; i < kScaledLengths.size(); ++i)
        table_[i] = MulDiv(kScaledLengths[i], pixelsPerInch_, 96);
}

int TXScaledMetrics::Scaled(int length) const {
    for (size_t i = 0; i < kScaledLengths.size(); ++i)
        if (kScaledLengths[i] == length)
            return table_[i];
    return MulDiv(length, pixelsPerInch_, 96);
}

const TXScaledMetrics& ScaledMetrics() {
    // Read once; a later change of resolution has no effect.
    static const TXScaledMetrics metrics(host::PrimaryScreenResolution().Y);
    return metrics;
}

QCursor InstallerCursor(int id) {
    return XCore::ScreenCursor(id);
}

QString UniqueComponentName(host::Component* component, const QString& name) {
    return XCore::MakeUniqueComponentName(component, name);
}

} // namespace XInstall
