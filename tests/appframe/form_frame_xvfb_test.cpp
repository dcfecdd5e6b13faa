// The frame of skinned forms under a real X server and window manager (Xvfb and openbox,
// installed by scripts/setup): a form in our style is frameless, moves by its caption and
// sizes by its border; a form in the system style keeps the window manager's frame; a pixel
// probe of the screen finds the style's caption colour. Skips when no X server can be started.
#include "appframe/skin/skin_startup.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/files/screen_metrics.h"
#include "tests/appframe/form_samples.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <unistd.h>

using namespace XLoom;
using ui_testing::SkinnedTestForm;

namespace {

// Runs xdotool with Args while the event loop keeps serving the forms.
bool Xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForStarted(5000))
        return false;
    testing_support::PumpUntil([&] { return tool.state() == QProcess::NotRunning; }, 10000);
    testing_support::PumpUntil([] { return false; }, 300); // let the window manager settle
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString Drag(const QPoint& from, const QPoint& to) {
    const auto n = [](int v) { return QString::number(v); };
    const bool ok = Xdotool({"mousemove",
                             n(from.x()),
                             n(from.y()),
                             "sleep",
                             "0.2",
                             "mousedown",
                             "1",
                             "sleep",
                             "0.3",
                             "mousemove",
                             n((from.x() + to.x()) / 2),
                             n((from.y() + to.y()) / 2),
                             "sleep",
                             "0.2",
                             "mousemove",
                             n(to.x()),
                             n(to.y()),
                             "sleep",
                             "0.3",
                             "mouseup",
                             "1"});
    return ok ? QString() : QStringLiteral("xdotool failed");
}

void WaitShown(QWidget* form) {
    form->show();
    if (!QTest::qWaitForWindowExposed(form, 5000))
        qWarning("form not exposed");
    testing_support::PumpUntil([] { return false; }, 500);
}

} // namespace

// In a child process on the X server: prints what it measured as key=value lines and
// saves a picture of the screen under the name it is given.
CHILD_ROLE(xvfb_forms) {
    XCore::SetScreenResolution(96, 96);
    SetStyleErrorReporter([](const QString&) {});
    XCore::RunStartupSteps(SkinStartupSteps());
    if (!SelectSkin(ProjectStyleName()))
        return 3;
    QTextStream out(stdout);
    {
        SkinnedTestForm custom;
        custom.setWindowFlags(custom.windowFlags() | Qt::WindowMinMaxButtonsHint);
        ui_testing::FillSampleForm(&custom);
        custom.move(80, 80);
        WaitShown(&custom);
        custom.activateWindow();
        testing_support::PumpUntil([] { return false; }, 300);
        SkinnedTestForm system(SystemStyleName());
        ui_testing::FillSampleForm(&system);
        system.move(660, 80);
        WaitShown(&system);
        custom.activateWindow();
        testing_support::PumpUntil([] { return false; }, 300);

        const QMargins customFrame = custom.windowHandle()->frameMargins();
        const QMargins systemFrame = system.windowHandle()->frameMargins();
        out << "custom_frame=" << customFrame.left() << "," << customFrame.top() << ","
            << customFrame.right() << "," << customFrame.bottom() << "\n";
        out << "system_frame_top=" << systemFrame.top() << "\n";

        // A probe of the screen on the caption of our form, and a picture of both forms.
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage shot = screen->grabWindow(0).toImage();
        const QPoint probe = custom.geometry().topLeft() + QPoint(200, 8);
        const QColor seen = shot.pixelColor(probe);
        const TXFrameLook& look = custom.Frame()->Services()->Frame();
        out << "caption_probe="
            << ((seen == look.CaptionActive || seen == look.CaptionInactive) ? "style"
                                                                             : seen.name())
            << "\n";
        const QRect both =
            custom.frameGeometry().united(system.frameGeometry()).adjusted(-16, -16, 16, 16);
        ui_testing::SaveScreen(shot.copy(both.intersected(shot.rect())), args.value(0));

        // Dragging the caption moves the form; dragging its bottom-right corner sizes it.
        const QRect before = custom.geometry();
        const QPoint grip = before.topLeft() + QPoint(160, 18);
        out << Drag(grip, grip + QPoint(90, 70));
        const QRect moved = custom.geometry();
        out << "moved=" << moved.left() - before.left() << "," << moved.top() - before.top()
            << "\n";
        const QPoint corner = moved.bottomRight() - QPoint(1, 1);
        out << Drag(corner, corner + QPoint(60, 40));
        const QRect sized = custom.geometry();
        out << "sized=" << sized.width() - moved.width() << "," << sized.height() - moved.height()
            << "\n";
    }
    XCore::RunShutdownSteps(SkinStartupSteps());
    out.flush();
    return 0;
}

namespace {

// An X server with a window manager on a display of its own, stopped when the test ends.
class XServer {
public:
    ~XServer() {
        for (QProcess* p : {&wm_, &server_})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(1000);
            }
    }

    // The display name, empty when no server could be started.
    QString Start() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("openbox").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            return QString();
        for (int n = 90 + getpid() % 100, tries = 0; tries < 20; ++n, ++tries) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            const QString display = QStringLiteral(":%1").arg(n);
            server_.start(QStringLiteral("Xvfb"),
                          {display, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
            if (!server_.waitForStarted(5000))
                return QString();
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            QElapsedTimer t;
            t.start();
            while (!QFile::exists(socket) && server_.state() == QProcess::Running &&
                   t.elapsed() < 5000)
                QThread::msleep(50);
            if (server_.state() != QProcess::Running)
                continue; // the display was taken meanwhile
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DISPLAY", display);
            wm_.setProcessEnvironment(env);
            wm_.start(QStringLiteral("openbox"), {"--sm-disable"});
            if (!wm_.waitForStarted(5000) || !waitForWindowManager(env))
                return QString();
            return display;
        }
        return QString();
    }

private:
    // The window manager announces itself on the root window.
    static bool waitForWindowManager(const QProcessEnvironment& env) {
        QElapsedTimer t;
        t.start();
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

    QProcess server_;
    QProcess wm_;
};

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

TEST(FormFrameUnderX, CustomFormMovesAndSizesItselfWhileSystemFormKeepsTheWindowManagersFrame) {
    XServer server;
    const QString display = server.Start();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), oldDisplay = qgetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", display.toLatin1());
    QProcess child;
    testing_support::StartChild(child, "xvfb_forms", {"skinned_forms_xvfb"});
    qputenv("QT_QPA_PLATFORM", platform);
    if (oldDisplay.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", oldDisplay);
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 60000));
    const QByteArray output = child.readAllStandardOutput();
    ASSERT_EQ(child.exitCode(), 0)
        << output.constData() << child.readAllStandardError().constData();
    const QMap<QString, QString> v = ReadValues(output);

    EXPECT_EQ(v.value("custom_frame"), "0,0,0,0") << output.constData();
    EXPECT_GT(v.value("system_frame_top").toInt(), 0) << output.constData();
    EXPECT_EQ(v.value("caption_probe"), "style");
    const QPoint moved = Pair(v.value("moved")), sized = Pair(v.value("sized"));
    EXPECT_NEAR(moved.x(), 90, 4) << output.constData();
    EXPECT_NEAR(moved.y(), 70, 4) << output.constData();
    EXPECT_NEAR(sized.x(), 60, 4) << output.constData();
    EXPECT_NEAR(sized.y(), 40, 4) << output.constData();
}

} // namespace
