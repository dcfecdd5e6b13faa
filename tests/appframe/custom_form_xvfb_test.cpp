// The size and maximize permissions of the skinned form base under a real X server and
// window manager: while its subscribers refuse sizing, dragging the window manager's frame
// leaves the form's size as it was, and a maximize asked through the window state is put
// back; once they allow both, both work. Skips when no X server can be started.
#include "appframe/forms/custom_form.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/styles/style_registry.h"
#include "core/files/screen_metrics.h"
#include "host/owned.h"
#include "tests/appframe/form_samples.h"
#include "tests/appframe/xvfb_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"

#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace XLoom;
using namespace ui_testing;

namespace {

class PlainForm : public TXCustomForm {
    X_OBJECT(PlainForm, TXCustomForm)
protected:
    using TXCustomForm::TXCustomForm;
};
X_DEFINE_CLASS(PlainForm)

// Refuses the requests it holds.
class Gatekeeper {
public:
    explicit Gatekeeper(TXCustomForm* form) : form_(form) {
        form->AddObserver(XCore::TXRequestActionAspect::StaticClass(),
                          XCore::TXNotifyEvent(this, &Gatekeeper::asked));
    }
    ~Gatekeeper() { form_->RemoveCallback(XCore::TXNotifyEvent(this, &Gatekeeper::asked)); }
    QSet<int> Refuse;

private:
    void asked(XCore::IXNotification* n) {
        if (auto* request = XCore::AspectOf<XCore::TXRequestActionAspect>(n))
            if (Refuse.contains(request->Action))
                request->Cancel();
    }
    TXCustomForm* form_;
};

void Settle(int ms) {
    testing_support::PumpUntil([] { return false; }, ms);
}

} // namespace

// In a child process on the X server: prints what it measured as key=value lines.
CHILD_ROLE(xvfb_custom_form) {
    Q_UNUSED(args);
    XCore::SetScreenResolution(96, 96);
    SetStyleErrorReporter([](const QString&) {});
    XCore::RunStartupSteps(SkinStartupSteps());
    if (!SelectSkin(SystemStyleName()))
        return 3;
    QTextStream out(stdout);
    {
        host::Owned<PlainForm> form(host::Construct<PlainForm>());
        FillSampleForm(form.get());
        Gatekeeper gate(form.get());
        gate.Refuse = {xaFormSize, xaFormMaximize};
        form->move(120, 100);
        WaitShown(form.get());
        const auto n = [](const QSize& s) {
            return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
        };
        // Sizes the form through the window manager by (80, 60): Alt and the right button
        // dragged from near its bottom-right corner.
        const auto dragCorner = [&] {
            const QPoint from = form->geometry().bottomRight() - QPoint(10, 10);
            const QPoint to = from + QPoint(80, 60);
            const QSize before = form->size();
            const QString failed = Drag(from, to, 3, QStringLiteral("alt"));
            if (!failed.isEmpty())
                out << failed << "\n";
            Settle(300);
            return form->size() - before;
        };
        out << "refused_drag=" << n(dragCorner()) << "\n";
        const QRect normal = form->geometry();
        form->setWindowState(Qt::WindowMaximized);
        Settle(1200);
        out << "refused_maximize_state=" << int(form->windowState()) << "\n";
        out << "refused_maximize_size=" << n(form->size() - normal.size()) << "\n";

        gate.Refuse.clear();
        form->RefreshPermissions();
        Settle(300);
        out << "allowed_drag=" << n(dragCorner()) << "\n";
        form->setWindowState(Qt::WindowMaximized);
        Settle(1200);
        out << "allowed_maximize_state=" << int(form->windowState()) << "\n";
    }
    XCore::RunShutdownSteps(SkinStartupSteps());
    out.flush();
    return 0;
}

namespace {

TEST(CustomFormUnderX, RefusedSizingAndMaximizeHoldAgainstTheWindowManager) {
    XServer server;
    const QString display = server.Start();
    if (display.isEmpty())
        GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
    QProcess child;
    StartChildOnDisplay(child, display, "xvfb_custom_form", {});
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 60000));
    const QByteArray output = child.readAllStandardOutput();
    ASSERT_EQ(child.exitCode(), 0)
        << output.constData() << child.readAllStandardError().constData();
    const QMap<QString, QString> v = ReadValues(output);

    EXPECT_EQ(v.value("refused_drag"), "0,0") << output.constData();
    EXPECT_EQ(v.value("refused_maximize_state"), QString::number(Qt::WindowNoState))
        << output.constData();
    EXPECT_EQ(v.value("refused_maximize_size"), "0,0") << output.constData();
    const QPoint grown = Pair(v.value("allowed_drag"));
    EXPECT_NEAR(grown.x(), 80, 6) << output.constData();
    EXPECT_NEAR(grown.y(), 60, 6) << output.constData();
    EXPECT_EQ(v.value("allowed_maximize_state"), QString::number(Qt::WindowMaximized))
        << output.constData();
}

} // namespace
