/*
 * Rounds the primary screen's logical DPI to whole numbers, so 95.6 becomes 96.
 */
#include "host/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace host {

ScreenResolution PrimaryScreenResolution() {
    ScreenResolution r;
    // primaryScreen needs a GUI application; without one the defaults stand.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return r;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        r.X = int(std::lround(screen->logicalDotsPerInchX()));
        r.Y = int(std::lround(screen->logicalDotsPerInchY()));
    }
    return r;
}

} // namespace host
