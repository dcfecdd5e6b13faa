/*
 * Gives tests a real X display to work on and the means to act on it. XServer::Start brings up the
 * server, waits for its display number, then starts the window manager there and returns the
 * display name, which the caller hands to StartChildOnDisplay. The child shows its forms with
 * WaitShown and moves the mouse with Drag; Xdotool names no display, so it acts on the one in its
 * own process's DISPLAY. What the child prints comes back to the parent through ReadValues and
 * Pair.
 */
#include "tests/appframe/xvfb_harness.h"

#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace ui_testing {

bool Xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForStarted(5000))
        return false;
    // The forms that receive the input live in this process, so events must be handled while the
    // tool runs; a blocking wait would leave them without an answer to it.
    testing_support::PumpUntil([&] { return tool.state() == QProcess::NotRunning; }, 10000);
    // The condition is never true, so this handles events for the full 300 ms.
    testing_support::PumpUntil([] { return false; }, 300); // let the window manager settle
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString Drag(const QPoint& from, const QPoint& to, int button, const QString& heldKey) {
    const auto n = [](int v) { return QString::number(v); };
    // The whole drag is one xdotool command line, with pauses between the steps. The stop half way
    // gives the target a move with the button down before the last one: from (0, 0) to (100, 50)
    // it passes (50, 25).
    QStringList steps{"mousemove", n(from.x()), n(from.y()), "sleep", "0.2"};
    if (!heldKey.isEmpty())
        steps << "keydown" << heldKey;
    steps << "mousedown" << n(button) << "sleep"
          << "0.3"
          << "mousemove" << n((from.x() + to.x()) / 2) << n((from.y() + to.y()) / 2) << "sleep"
          << "0.2"
          << "mousemove" << n(to.x()) << n(to.y()) << "sleep"
          << "0.3"
          << "mouseup" << n(button);
    // The key goes down before the button and comes up after it, so it is held at the press,
    // during the moves and at the drop.
    if (!heldKey.isEmpty())
        steps << "keyup" << heldKey;
    return Xdotool(steps) ? QString() : QStringLiteral("xdotool failed");
}

void WaitShown(QWidget* form) {
    form->show();
    if (!QTest::qWaitForWindowExposed(form, 5000))
        qWarning("form not exposed");
    testing_support::PumpUntil([] { return false; }, 500);
}

XServer::~XServer() {
    // The window manager is a client of the server and goes first. Each process is asked to end,
    // killed if it has not done so after 3 seconds, and then waited for once more.
    for (QProcess* p : {&wm_, &server_})
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(1000);
        }
}

QString XServer::Start() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("openbox").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
        return QString();
    // The server takes a free display under its own lock and writes its number once it
    // accepts connections: tests started together never share a server (picking a number
    // here and watching for its socket could land on another test's server).
    server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24",
                                           "-nolisten", "tcp", "-noreset"});
    if (!server_.waitForStarted(5000))
        return QString();
    QElapsedTimer t;
    t.start();
    QByteArray announced;
    // Output can arrive in pieces, so reading goes on until the line is complete, the server has
    // ended or 20 seconds have passed.
    while (!announced.contains('\n') && server_.state() == QProcess::Running &&
           t.elapsed() < 20000) {
        server_.waitForReadyRead(200);
        announced += server_.readAllStandardOutput();
    }
    bool number = false;
    const int n = announced.trimmed().toInt(&number);
    // Without the newline the number may be cut short: "1" could be the start of "12" and would
    // name another display.
    if (!announced.contains('\n') || !number)
        return QString();
    const QString display = QStringLiteral(":%1").arg(n);
    // Only the window manager and the probe get this environment; DISPLAY in the test's own
    // process stays as it was.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    wm_.setProcessEnvironment(env);
    wm_.start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!wm_.waitForStarted(5000) || !waitForWindowManager(env))
        return QString();
    return display;
}

// The window manager announces itself on the root window.
bool XServer::waitForWindowManager(const QProcessEnvironment& env) {
    QElapsedTimer t;
    t.start();
    // The property appears only once the window manager is ready, so a new xprop asks about every
    // 100 ms, for up to 10 seconds.
    while (t.elapsed() < 10000) {
        QProcess xprop;
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        xprop.waitForFinished(3000);
        if (xprop.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void StartChildOnDisplay(QProcess& child, const QString& display, const QString& role,
                         const QStringList& args) {
    // The child takes its platform and display from this process's environment, so both are
    // changed just around StartChild and put back afterwards.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), oldDisplay = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", display.toLatin1());
    testing_support::StartChild(child, role, args);
    qputenv("QT_QPA_PLATFORM", platform);
    // An unset variable reads as empty; it is removed again, as an empty DISPLAY would not be the
    // same as none.
    if (oldDisplay.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", oldDisplay);
}

// Splits each line at its first '=', so "a=b=c" gives "b=c" for "a". Lines without '=' or with
// nothing before it are skipped, and a repeated key keeps its last value.
QMap<QString, QString> ReadValues(const QByteArray& output) {
    QMap<QString, QString> values;
    for (const QByteArray& line : output.split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0)
            values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    return values;
}

QPoint Pair(const QString& text) {
    const QStringList parts = text.split(',');
    return parts.size() == 2 ? QPoint(parts[0].toInt(), parts[1].toInt()) : QPoint(-999, -999);
}

} // namespace ui_testing
