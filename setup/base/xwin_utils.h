#pragma once
// The installer's window and process routines.
//
// Other programs' windows: on Linux the only windows the installer can reach are the
// utility windows of the user's own programs, published on the cross-process channel under
// their caption (class "TPUtilWindow"). A window is found only by that class (or any class)
// and a non-empty caption, and only the channel's messages (the registered ones and
// WM_COPYDATA) travel; every other search or message finds no window and answers as when no
// window matches: an empty list, False.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

namespace XInstall {

// The class name of the program's utility windows.
inline constexpr const char* kUtilWindowClass = "TPUtilWindow";

// The captions of the reachable top-level windows with that class and caption.
QStringList FindWindowsByClassAndTitle(const QString& className, const QString& title);
// Deliver Msg to each found window; the sending ones wait up to TimeoutMs for each answer
// and pause 100 ms after each window (events keep running). True when a window got it.
bool SendToWindows(const QString& className, const QString& title, uint32_t msg, uint64_t wParam,
                   int64_t lParam);
bool SendToWindowsTimeout(const QString& className, const QString& title, uint32_t msg,
                          uint64_t wParam, int64_t lParam, int timeoutMs);
bool PostToWindows(const QString& className, const QString& title, uint32_t msg, uint64_t wParam,
                   int64_t lParam);

// For each line of Titles: "KWMActivateApplication" with wParam 2 (terminate) to the
// program's utility window of that caption, 5,000 ms each. True when any window got it.
bool RequestAppTerminate(const QString& titles);
// True when the instance lock named on any non-empty line is held by a running program.
// Only asks; never takes the lock.
bool MutexExists(const QString& names);

// Starts File with Params split into arguments by the command-line rule (never through a
// shell) in Folder (File's folder when empty). With Wait the event loop runs until the
// program ends. WaitIdle and Minimized have no meaning for Linux programs. False with the
// system's error number in ErrorCode when it could not be started.
bool RunProgram(const QString& file, const QString& params, const QString& folder, bool wait,
                bool waitIdle, bool minimized, int& errorCode);

// Calls Handler once after Interval ms on the main thread's event loop.
void StartTimerCall(int intervalMs, std::function<void()> handler);

// The width and height of Text in Font.
int TextWidthInFont(const QString& text, const QFont& font);
int TextHeightInFont(const QString& text, const QFont& font);

// The form that holds Control (a form holds itself); nullptr when it stands on none.
QWidget* ParentFormOf(QWidget* control);
// Control's top-left corner in its parent's client area (on the screen for a window).
QPoint ControlPositionInParent(const QWidget* control);
// The class name of a window (the system's own name for its controls, Qt's for others) and
// its caption (a control's text, a form's title), each at most 255 characters.
QString WindowClassName(const QWidget* window);
QString WindowCaption(const QWidget* window);
// The index of the monitor that shows most of Window; 0 when none does.
int MonitorIndexOf(const QWidget* window);

// The ten interface fonts, made once from the system's fonts (1 message font; 2 it at 10
// points; 3 one point smaller; 4 bold; 5 bold at 10 points; 6 three points larger in the
// link colour; 7 in RGB 00 66 CC; 8 in RGB 33 99 FF, underlined; 9 and 10 the caption font).
struct TXInterfaceFont {
    QFont Font;
    QColor Color;
};
// Index 1..10; any other index gives font 1.
const TXInterfaceFont& InterfaceFont(int index);

} // namespace XInstall
