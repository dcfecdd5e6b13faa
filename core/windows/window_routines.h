#pragma once
// Text measuring, coordinates, message pumping and monitor lookup for the skinned windows.
// Main thread only.
#include <QFont>
#include <QPoint>
#include <QString>

class QWidget;

namespace XCore {

int TextWidthOf(const QString& text, const QFont& font);
void TextExtentOf(const QString& text, const QFont& font, int& width, int& height);

// The control's client origin in its parent's client coordinates (its position on the
// screen for a window without a parent).
QPoint ControlOriginInParent(const QWidget* control);
// P, a point of the form's client area, as an offset from the form's outer top-left corner.
QPoint ClientToWindowPoint(const QWidget* form, const QPoint& p);

// Runs the events waiting for the program (Qt has no queue per window, so Form only names
// the caller's window). True when any was run. A quit request ends the running event loops
// as it does anywhere.
bool PumpFormMessage(QWidget* form);
// Runs waiting events until none is left (at most a bounded number of rounds, so that an
// event that posts itself again cannot hold the caller).
void PumpFormMessages(QWidget* form);

// Monitor lookup: the index in the screen list of the monitor holding most of the window,
// or the point. When there is none, DefaultTo (masked with 0x7F) decides: 0 none, 1 the
// primary monitor, 2 the nearest one. 0 when no monitor results.
enum : int { mdNull = 0, mdPrimary = 1, mdNearest = 2 };
int MonitorIndexOfWindow(const QWidget* window, int defaultTo);
int MonitorIndexOfPoint(const QPoint& point, int defaultTo);

} // namespace XCore
