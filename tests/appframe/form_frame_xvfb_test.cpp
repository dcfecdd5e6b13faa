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
#include "tests/appframe/xvfb_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"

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
using namespace ui_testing;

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
        out << "layout_faults="
            << (testing_support::LayoutFaults(&custom) + testing_support::LayoutFaults(&system))
                   .join(QStringLiteral(" | "))
            << "\n";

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

TEST(FormFrameUnderX, CustomFormMovesAndSizesItselfWhileSystemFormKeepsTheWindowManagersFrame) {
    XServer server;
    const QString display = server.Start();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
    QProcess child;
    ui_testing::StartChildOnDisplay(child, display, "xvfb_forms", {"skinned_forms_xvfb"});
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 60000));
    const QByteArray output = child.readAllStandardOutput();
    ASSERT_EQ(child.exitCode(), 0)
        << output.constData() << child.readAllStandardError().constData();
    const QMap<QString, QString> v = ReadValues(output);

    EXPECT_EQ(v.value("custom_frame"), "0,0,0,0") << output.constData();
    EXPECT_GT(v.value("system_frame_top").toInt(), 0) << output.constData();
    EXPECT_EQ(v.value("caption_probe"), "style");
    ASSERT_TRUE(v.contains("layout_faults")) << output.constData();
    EXPECT_EQ(v.value("layout_faults"), "");
    const QPoint moved = Pair(v.value("moved")), sized = Pair(v.value("sized"));
    EXPECT_NEAR(moved.x(), 90, 4) << output.constData();
    EXPECT_NEAR(moved.y(), 70, 4) << output.constData();
    EXPECT_NEAR(sized.x(), 60, 4) << output.constData();
    EXPECT_NEAR(sized.y(), 40, 4) << output.constData();
}

} // namespace
