#pragma once
// The screen's cursor table: the class library's standard cursor ids (0 default, -2 arrow,
// -3 cross, -4 text beam, -6 to -9 the sizing cursors, -11 hourglass, -21 hand, -22 size
// all, ...) and the program's own cursors 4 (move), 5 (pointing hand) and 6 (pick), which
// the program draws itself when they are first asked for. Main thread only.
#include <QCursor>
#include <QImage>

namespace XCore {

enum : int { crOwnMove = 4, crOwnPoint = 5, crOwnPick = 6 };

// The cursor of that id; the default arrow for an id the table does not hold.
QCursor ScreenCursor(int id);
// Puts a cursor into the table under Id (replacing any there).
void SetScreenCursor(int id, const QCursor& cursor);
// The picture (32 × 32, with alpha) and hot spot of one of the program's own cursors; a null
// image for other ids.
QImage OwnCursorImage(int id, QPoint& hotSpot);

} // namespace XCore
