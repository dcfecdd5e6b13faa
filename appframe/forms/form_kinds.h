#pragma once
// The kinds of border, first placement and window state a form can have, and how each maps
// onto a top-level widget.
#include <QRect>
#include <Qt>

class QWidget;

namespace XLoom {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// Where a form is put when it is shown.
enum TPosition {
    poDesigned,        // where its bounds say
    poDefault,         // where the window manager likes
    poDefaultPosOnly,  // likewise
    poDefaultSizeOnly, // at its bounds; the size is its own
    poScreenCenter,    // centred in the work area of the primary screen
    poDesktopCenter,   // centred on the whole desktop
    poMainFormCenter,  // centred over the program's main form
    poOwnerFormCenter, // centred over the form it belongs to
};

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// True for the border styles the user may drag to another size.
bool IsSizeableBorder(TFormBorderStyle style);
// The window flags of a top-level form with that border: the window type, its title and
// the caption buttons.
Qt::WindowFlags BorderWindowFlags(TFormBorderStyle style);
// Flags with the window manager's frame taken away (Painted: the form paints its own frame)
// or given back. Qt keeps the frame of a window that customizes its title bar, so a painted
// frame customizes nothing; the caption buttons' hints stay for the painted caption.
Qt::WindowFlags FrameOwnerFlags(Qt::WindowFlags flags, bool painted);

TWindowState WindowStateOf(Qt::WindowStates states);
Qt::WindowStates QtWindowStates(TWindowState state);

// The top-left corner that centres Size in Area.
QPoint CenteredIn(const QRect& area, const QSize& size);
// The area that Position centres Form on: a work area, the desktop, or the frame of the
// main or owning form (Reference); an empty rectangle when the position centres nothing or
// its reference is missing.
QRect PositionArea(TPosition position, const QWidget* form, const QWidget* reference);

} // namespace XLoom
