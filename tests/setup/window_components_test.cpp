// The installer's command components, scaled lengths, cursors, component names and drops.
#include "setup/base/command_components.h"
#include "setup/base/window_metrics.h"
#include "setup/base/xshell_utils.h"

#include "host/application.h"
#include "host/owned.h"
#include "tests/support/event_loop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using namespace XInstall;

namespace {

// Writes what reaches it: its own handler's calls and the messages of its receiver.
class ProbeComponent : public TXHandleComponent {
    X_OBJECT(ProbeComponent, TXHandleComponent)
public:
    explicit ProbeComponent(host::Component* owner = nullptr) : TXHandleComponent(owner) {}
    // Records the command, its arguments and whether a sender came with it, and does not call the
    // inherited handler. A posted command arrives with a null sender, so it is logged as "nil".
    void DoIntCommand(host::Object* sender, int32_t, TXHitType, const QString&, int32_t command,
                      const QString& args) override {
        Log << QStringLiteral("do %1 %2 %3").arg(command).arg(args).arg(sender ? "sender" : "nil");
    }
    // Tests that point a Listener at this same list can compare the order of handler calls, events
    // and messages.
    QStringList Log;

protected:
    // Takes each message without passing it on. The fixed result 7 is what a caller of SendMessage
    // gets back, which shows that the answer travels from here to the sender.
    void WndProc(host::WindowMessage& message) override {
        Log << QStringLiteral("message %1").arg(message.Msg);
        message.Result = 7;
    }
};
X_DEFINE_CLASS(ProbeComponent)

struct Listener {
    // Borrowed, so the list must outlive every event that can still reach this listener.
    QStringList* Log;
    void Event(host::Object* sender, int32_t monitor, TXHitType, const QString& hitName,
               int32_t command, const QString& args) {
        *Log << QStringLiteral("event %1 %2 %3 %4 %5")
                    .arg(command)
                    .arg(monitor)
                    .arg(hitName, args, sender ? "sender" : "nil");
    }
    void Text(host::Object*, int32_t, TXHitType, const QString&, const QString& command,
              const QString& args) {
        *Log << QStringLiteral("text %1 %2").arg(command, args);
    }
};

// The one-shot timers still waiting (each frees itself once fired or cancelled).
int PendingTimers() {
    int n = 0;
    host::Application* app = host::Application::Instance();
    for (int i = 0; i < app->ComponentCount(); ++i)
        n += dynamic_cast<TXStartTimer*>(app->Components(i)) != nullptr;
    return n;
}

TEST(CommandComponents, PostedCommandRunsTheHandlerThenTheEventOnceEach) {
    const int before = PendingTimers();
    host::Owned<ProbeComponent> component(host::Construct<ProbeComponent>());
    Listener listener{&component->Log};
    component->OnIntCommand = TXIntCommandEvent(&listener, &Listener::Event);
    component->PostIntCommand(2, XCore::xhtCustom, QStringLiteral("Next"), 104,
                              QStringLiteral("a"));
    EXPECT_TRUE(component->Log.isEmpty()); // nothing runs inside the posting code
    ASSERT_TRUE(testing_support::PumpUntil([&] { return component->Log.size() == 2; }));
    // The handler comes before the event, and the event also carries the monitor (2) and the hit
    // name.
    EXPECT_EQ(component->Log, (QStringList{"do 104 a nil", "event 104 2 Next a nil"}));
    // Each fires once only.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return PendingTimers() == before; }));
    EXPECT_EQ(component->Log.size(), 2);
}

TEST(CommandComponents, ComponentFreedBeforeItsTimersGetsNoCall) {
    const int before = PendingTimers();
    // Kept outside the component, unlike in the test above, because it is read after the component
    // is freed.
    QStringList log;
    Listener listener{&log};
    auto* component = host::Construct<ProbeComponent>();
    component->OnIntCommand = TXIntCommandEvent(&listener, &Listener::Event);
    component->PostIntCommand(0, XCore::xhtCustom, QString(), 7, QString());
    // One post makes two timers, one for the handler and one for the event.
    EXPECT_EQ(PendingTimers(), before + 2);
    // Freed before the event loop runs again, so both timers are still waiting at this point.
    component->Free();
    // Both timers go without firing.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return PendingTimers() == before; }));
    EXPECT_TRUE(log.isEmpty());
}

TEST(CommandComponents, TextCommandsAndTheHiddenReceiver) {
    host::Owned<ProbeComponent> component(host::Construct<ProbeComponent>());
    Listener listener{&component->Log};
    component->OnCommand = TXCommandEvent(&listener, &Listener::Text);
    component->DoCommand(nullptr, 0, XCore::xhtCustom, QString(), QStringLiteral("open"),
                         QStringLiteral("x"));
    // A sent message is handled before the call returns, while the posted one below waits for the
    // event loop; hence their order in the log.
    EXPECT_EQ(component->Handle()->SendMessage(host::WM_APP + 1), 7);
    component->Handle()->PostMessage(host::WM_APP + 2);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return component->Log.size() == 3; }));
    EXPECT_EQ(component->Log,
              (QStringList{"text open x", QStringLiteral("message %1").arg(host::WM_APP + 1),
                           QStringLiteral("message %1").arg(host::WM_APP + 2)}));
}

TEST(ScaledMetrics, LengthsFollowTheScreensDotsPerInch) {
    const TXScaledMetrics at96(96), at120(120), at144(144);
    // 96 dots per inch is the base of the scale, so every length in the table must come back
    // unchanged.
    for (int length : kScaledLengths)
        EXPECT_EQ(at96.Scaled(length), length);
    // Halves round away from zero, as the platform's multiply-divide.
    EXPECT_EQ(at144.Scaled(1), 2);
    // 75 * 144 / 96 = 112.5, which rounds up to 113; truncation would give 112.
    EXPECT_EQ(at144.Scaled(75), 113);
    // 23 * 120 / 96 = 28.75, so 29.
    EXPECT_EQ(at120.Scaled(23), 29);
    EXPECT_EQ(at120.Scaled(100), 125);
    EXPECT_EQ(at144.Scaled(40), 60); // a length outside the table scales alike
}

TEST(InstallerCursors, OwnCursorsArePicturesAndStandardIdsAreShapes) {
    for (int id : {crInstallerMove, crInstallerPoint, crInstallerPick}) {
        const QCursor cursor = InstallerCursor(id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
        EXPECT_FALSE(cursor.pixmap().isNull()) << id;
    }
    EXPECT_EQ(InstallerCursor(-21).shape(), Qt::PointingHandCursor);
    // An id with no cursor of its own gives the arrow.
    EXPECT_EQ(InstallerCursor(1234).shape(), Qt::ArrowCursor);
}

TEST(ComponentNames, NameThenNumberedUntilTheOwnerAccepts) {
    host::Owned<XCore::TXComponent> owner(host::Construct<XCore::TXComponent>());
    auto* first = host::Construct<XCore::TXComponent>(owner.get());
    // Each name must be set before the next is asked for: "Timer" is refused for the second
    // component only because the first already bears it under the same owner.
    first->SetName(UniqueComponentName(first, QStringLiteral("Timer")));
    auto* second = host::Construct<XCore::TXComponent>(owner.get());
    second->SetName(UniqueComponentName(second, QStringLiteral("Timer")));
    auto* third = host::Construct<XCore::TXComponent>(owner.get());
    third->SetName(UniqueComponentName(third, QStringLiteral("Timer")));
    EXPECT_EQ(first->Name(), QStringLiteral("Timer"));
    EXPECT_EQ(second->Name(), QStringLiteral("Timer1"));
    EXPECT_EQ(third->Name(), QStringLiteral("Timer2"));
}

TEST(Drops, OnlyLocalFilesInOrder) {
    QMimeData data;
    // The web address must be left out. The last URL is percent-encoded, %C3%A9 being the two
    // UTF-8 bytes of "é", and must come back decoded.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b/photo 1.jpg")),
                  QUrl(QStringLiteral("https://example.org/x.jpg")),
                  QUrl(QStringLiteral("file:///tmp/caf%C3%A9.png"))});
    EXPECT_EQ(DroppedFiles(data), (QStringList{QStringLiteral("/tmp/a b/photo 1.jpg"),
                                               QString::fromUtf8("/tmp/café.png")}));
    EXPECT_TRUE(DroppedFiles(QMimeData()).isEmpty());
}

} // namespace
