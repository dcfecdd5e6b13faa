/*
 * Translates the form kinds into Qt window flags, window states and placement areas, and back for
 * window states. The functions keep no state; the caller applies the results, for instance by
 * passing the rectangle from PositionArea to CenteredIn.
 */
#include "appframe/forms/form_kinds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace XLoom {

bool IsSizeableBorder(TFormBorderStyle style) {
    return style == bsSizeable || style == bsSizeToolWin;
}

// Only bsSingle and bsSizeable get minimize and maximize buttons. The flags do not tell a sizeable
// border from a fixed one.
Qt::WindowFlags BorderWindowFlags(TFormBorderStyle style) {
    const Qt::WindowFlags caption = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    switch (style) {
    case bsNone:
        return Qt::Window | Qt::FramelessWindowHint;
    case bsDialog:
        return Qt::Dialog | caption;
    case bsToolWindow:
    case bsSizeToolWin:
        return Qt::Tool | caption;
    case bsSingle:
    case bsSizeable:
        break;
    }
    return Qt::Window | caption | Qt::WindowMinMaxButtonsHint;
}

Qt::WindowFlags FrameOwnerFlags(Qt::WindowFlags flags, bool painted) {
    if (painted)
        return (flags & ~Qt::CustomizeWindowHint) | Qt::FramelessWindowHint;
    // A form without a title (no border) stays frameless.
    if (!flags.testFlag(Qt::WindowTitleHint))
        return flags;
    return (flags | Qt::CustomizeWindowHint) & ~Qt::FramelessWindowHint;
}

// Minimized is tested first, so a window that is both minimized and maximized counts as minimized.
// Full screen is reported as maximized, and QtWindowStates does not turn it back.
TWindowState WindowStateOf(Qt::WindowStates states) {
    if (states.testFlag(Qt::WindowMinimized))
        return wsMinimized;
    if (states.testFlag(Qt::WindowMaximized) || states.testFlag(Qt::WindowFullScreen))
        return wsMaximized;
    return wsNormal;
}

Qt::WindowStates QtWindowStates(TWindowState state) {
    switch (state) {
    case wsMinimized:
        return Qt::WindowMinimized;
    case wsMaximized:
        return Qt::WindowMaximized;
    case wsNormal:
        break;
    }
    return Qt::WindowNoState;
}

// An 800 by 600 form in a 1920 by 1080 area at (0, 0) lands at (560, 240). A form larger than the
// area starts before its left or top edge.
QPoint CenteredIn(const QRect& area, const QSize& size) {
    return QPoint(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2);
}

QRect PositionArea(TPosition position, const QWidget* form, const QWidget* reference) {
    switch (position) {
    // The form's own screen is preferred; the primary one serves when there is no form or it has
    // no screen.
    case poScreenCenter: {
        QScreen* screen = form ? form->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
    case poDesktopCenter: {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->virtualGeometry() : QRect();
    }
    case poMainFormCenter:
    case poOwnerFormCenter:
        // A hidden reference, or the form itself, gives an empty rectangle, just like a missing
        // one.
        return reference && reference != form && reference->isVisible() ? reference->frameGeometry()
                                                                        : QRect();
    default:
        return QRect();
    }
}

} // namespace XLoom
