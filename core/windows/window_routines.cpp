/*
 * Helpers for measuring text, converting window coordinates, pumping events and finding the screen
 * a window or point is on. The screen lookups all reduce to a rectangle, which goes to the screen
 * it overlaps most, or to the requested default when it overlaps none. The pump works on the
 * calling thread's event dispatcher and not on a single form.
 */
#include "core/windows/window_routines.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace XCore {

namespace {

// Bounds PumpFormMessages, which would otherwise not return while handlers keep producing new
// events.
constexpr int kPumpRounds = 1000;

// The screen index for Area by the largest overlap, else by DefaultTo.
int MonitorIndexOfArea(const QRect& area, int defaultTo) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect overlap = screens[i]->geometry().intersected(area);
        const qint64 size = qint64(overlap.width()) * overlap.height();
        // The strict comparison keeps the lower index on a tie. A window 600 wide at x 1700, over
        // two screens 1920 wide side by side, has 220 columns on the first and 380 on the second,
        // so index 1 wins.
        if (!overlap.isEmpty() && size > bestOverlap) {
            best = i;
            bestOverlap = size;
        }
    }
    if (best >= 0)
        return best;
    // Only the low seven bits choose the default; higher bits are ignored.
    switch (defaultTo & 0x7F) {
    case mdPrimary: {
        const int i = int(screens.indexOf(QGuiApplication::primaryScreen()));
        // A search that finds nothing gives -1, which becomes 0. An index of 0 therefore does not
        // prove that a screen exists.
        return std::max(i, 0);
    }
    case mdNearest: {
        double nearest = 0;
        for (int i = 0; i < screens.size(); ++i) {
            const QRect g = screens[i]->geometry();
            // The gap along an axis, or 0 where the two ranges meet. For a screen ending at x 1919
            // and an area starting at 2000 it is 81.
            const double dx = std::max({0, g.left() - area.right(), area.left() - g.right()});
            const double dy = std::max({0, g.top() - area.bottom(), area.top() - g.bottom()});
            const double distance = std::hypot(dx, dy);
            if (best < 0 || distance < nearest) {
                best = i;
                nearest = distance;
            }
        }
        return std::max(best, 0);
    }
    default:
        return 0;
    }
}

} // namespace

int TextWidthOf(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// The height is the font's line height and does not depend on the text, so an empty text has width
// 0 but still a height.
void TextExtentOf(const QString& text, const QFont& font, int& width, int& height) {
    const QFontMetrics metrics(font);
    width = metrics.horizontalAdvance(text);
    height = metrics.height();
}

QPoint ControlOriginInParent(const QWidget* control) {
    if (!control)
        return QPoint();
    // A control without a parent is measured against the screen instead.
    if (const QWidget* parent = control->parentWidget())
        return control->mapTo(parent, QPoint(0, 0));
    return control->mapToGlobal(QPoint(0, 0));
}

QPoint ClientToWindowPoint(const QWidget* form, const QPoint& p) {
    if (!form)
        return p;
    // Adds the frame's left and top thickness: a client area at (108, 131) in a frame at (100,
    // 100) moves the point by (8, 31).
    return p + (form->geometry().topLeft() - form->frameGeometry().topLeft());
}

// Does not wait for events, and returns whether the dispatcher handled any. Handlers run inside
// this call, so a caller must expect its widgets and state to have changed afterwards.
bool PumpFormMessage(QWidget*) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return false;
    QCoreApplication::sendPostedEvents();
    return dispatcher->processEvents(QEventLoop::AllEvents);
}

void PumpFormMessages(QWidget* form) {
    for (int round = 0; round < kPumpRounds && PumpFormMessage(form); ++round) {
    }
}

int MonitorIndexOfWindow(const QWidget* window, int defaultTo) {
    // No window means an empty rectangle, which overlaps no screen, so the default decides.
    if (!window)
        return MonitorIndexOfArea(QRect(), defaultTo);
    return MonitorIndexOfArea(window->window()->frameGeometry(), defaultTo);
}

int MonitorIndexOfPoint(const QPoint& point, int defaultTo) {
    // A point is one pixel in size, because an empty rectangle would never count as overlapping.
    return MonitorIndexOfArea(QRect(point, QSize(1, 1)), defaultTo);
}

} // namespace XCore
