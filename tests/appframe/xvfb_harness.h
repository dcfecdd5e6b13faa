#pragma once
// What the tests under a real X server share: an Xvfb display with the openbox window
// manager (both installed by scripts/setup), starting a child role of the test binary on it,
// mouse input through xdotool, and the key=value lines children print for their parent.
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui_testing {

// Runs xdotool with Args while the event loop keeps serving the forms.
bool Xdotool(const QStringList& args);
// Drags the mouse with Button (1 the left one) from From to To (screen coordinates), with
// HeldKey (an xdotool key name) held down when one is given; an empty text when it went
// well, else what failed.
QString Drag(const QPoint& from, const QPoint& to, int button = 1,
             const QString& heldKey = QString());
// Shows Form and waits until it is exposed and the window manager has settled.
void WaitShown(QWidget* form);

// An X server with a window manager on a display of its own, stopped when the object goes.
class XServer {
public:
    ~XServer();
    // The display name, empty when no server could be started.
    QString Start();

private:
    static bool waitForWindowManager(const QProcessEnvironment& env);
    QProcess server_;
    QProcess wm_;
};

// Starts this binary in Role with Args on Display through the xcb platform.
void StartChildOnDisplay(QProcess& child, const QString& display, const QString& role,
                         const QStringList& args);
QMap<QString, QString> ReadValues(const QByteArray& output);
// "x,y" as a point; (-999, -999) when the text is no pair.
QPoint Pair(const QString& text);

} // namespace ui_testing
