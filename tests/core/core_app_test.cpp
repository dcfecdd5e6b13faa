// The core application: termination announced once, the window's quit and time-change
// messages, wrapping ticks, the service locator and the start-up sequence.
#include "core/app/code_trek.h"
#include "core/app/core_app.h"
#include "core/app/service_manager.h"
#include "core/app/startup.h"
#include "core/app/versions.h"
#include "core/base/class_factory.h"
#include "core/errors/thread_errors.h"
#include "core/files/kw_system.h"
#include "core/locale/kw_locale.h"
#include "core/messaging/notification.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Records the class names of the aspects it receives, in order, so one comparison checks both what
// was announced and how often. The constructor is protected, so instances are made through
// Construct.
class Listener : public TXObject {
    X_OBJECT(Listener, TXObject)
public:
    void Seen(IXNotification* n) { log.append(n->GetAspect()->ClassName()); }
    TXNotifyEvent Callback() { return TXNotifyEvent(this, &Listener::Seen); }
    QStringList log;

protected:
    Listener() = default;
};
X_DEFINE_CLASS(Listener)

class CoreApp : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine exists only after this call, so the observers are added afterwards.
        StartupCoreApp();
        listener = Construct<Listener>();
        TXAppEngine* engine = KWCoreApp()->Engine();
        engine->AddObserver(TXAppTerminatedAspect::StaticClass(), listener->Callback());
        engine->AddObserver(TXSystemTimeChangedAspect::StaticClass(), listener->Callback());
    }
    void TearDown() override {
        // The engine holds callbacks into the listener and therefore goes first.
        ShutdownCoreApp();
        listener->Free();
    }
    Listener* listener = nullptr;
};

TEST_F(CoreApp, TerminateAnnouncesOnceInTheCallingThread) {
    EXPECT_FALSE(IsAppTerminated());
    // No events are processed before the log is checked, so the announcement must happen inside
    // this call.
    KWCoreApp()->Terminate();
    EXPECT_EQ(listener->log, QStringList{"TXAppTerminatedAspect"});
    KWCoreApp()->Terminate();
    EXPECT_EQ(listener->log.size(), 1);
    EXPECT_TRUE(KWCoreApp()->Terminated());
    EXPECT_TRUE(IsAppTerminated());
}

TEST_F(CoreApp, QuitMessagesTerminateOnceAndTimeChangesAreAnnounced) {
    host::MessageWindow* window = KWCoreApp()->Engine()->GetWindowHandle();
    // Sent messages are handled at once, posted ones wait in the queue. That is why the time
    // change comes first in the log.
    window->SendMessage(WM_TIMECHANGE);
    window->PostMessage(WM_QUIT);
    window->PostMessage(WM_QUIT);
    QElapsedTimer t;
    t.start();
    // Stops as soon as both announcements have arrived; the five seconds only bound a failing run.
    while (listener->log.size() < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more pass gives the second quit message the chance to arrive, so a repeated announcement
    // would show up in the log.
    QCoreApplication::processEvents();
    EXPECT_EQ(listener->log, QStringList({"TXSystemTimeChangedAspect", "TXAppTerminatedAspect"}));
    EXPECT_TRUE(IsAppTerminated());
}

TEST_F(CoreApp, ApplicationQuitReachesTheEngineAsTheQuitMessage) {
    // Raises the signal directly instead of calling quit(), so the announcement is made before the
    // call returns and the test process keeps running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    EXPECT_EQ(listener->log, QStringList{"TXAppTerminatedAspect"});
}

// Replaces the system tick count by a value the test sets.
class FixedTicks : public TXKWCoreApp {
    X_OBJECT(FixedTicks, TXKWCoreApp)
public:
    quint32 now = 0;

protected:
    FixedTicks() = default;
    quint32 GetTickCount() override { return now; }
};
X_DEFINE_CLASS(FixedTicks)

TEST(Ticks, ElapsedTicksWrapAt32Bits) {
    FixedTicks* app = Construct<FixedTicks>();
    // 0x100 ticks before the 32-bit counter wraps. As a signed value the start is -256, and the
    // later reading is 256, so the difference is 512 or 0x200.
    app->now = 0xFFFFFF00u;
    qint32 ticks = 0;
    app->StartTicks(ticks);
    app->now = 0x100;
    app->ElapsedTicks(ticks);
    EXPECT_EQ(ticks, 0x200);
    app->Free();
}

TEST(Clock, DateAndTimeMakeNow) {
    StartupCoreApp();
    TXKWCoreApp* app = KWCoreApp();
    const TXDateTimeValue now = app->Now();
    // Times are counted in days, so 1.0 / 86400 allows one second to pass between the calls.
    EXPECT_NEAR(app->Date() + app->Time(), now, 1.0 / 86400);
    // The date part must be a whole number of days without a time fraction.
    EXPECT_EQ(app->Date(), std::trunc(app->Date()));
    EXPECT_NEAR(app->NowUTC(), now, 1.0); // within a day of local time
    ShutdownCoreApp();
}

// Services that count how many of them are alive.
int g_liveServices = 0;

// The constructor and destructor count live instances, which lets the tests see when the manager
// frees a service.
class Service : public TXObject {
    X_OBJECT(Service, TXObject)
public:
    ~Service() override { --g_liveServices; }

protected:
    Service() { ++g_liveServices; }
};
X_DEFINE_CLASS(Service)

class SpecialService : public Service {
    X_OBJECT(SpecialService, Service)
protected:
    SpecialService() = default;
};
X_DEFINE_CLASS(SpecialService)

class Services : public ::testing::Test {
protected:
    void TearDown() override {
        // Freeing the manager must also free the services it still owns, hence the count is
        // checked only afterwards. A test that frees the manager itself has to set the pointer to
        // null.
        if (manager)
            manager->Free();
        EXPECT_EQ(g_liveServices, 0);
    }
    TXServiceManager* manager = Construct<TXServiceManager>();
};

TEST_F(Services, DescendantIsFoundAsTheTypeAndAsItsOwnClass) {
    SpecialService* special = Construct<SpecialService>();
    // Registered only under the base type. Looking it up by its own class must work too, and
    // unregistering the base type must end both lookups.
    manager->Register<Service>(special);
    EXPECT_EQ(manager->Get<Service>(), special);
    EXPECT_EQ(manager->Get<SpecialService>(), special);
    // Unregistering frees the service, so special must not be used from here on.
    manager->Unregister<Service>();
    EXPECT_EQ(manager->Get<Service>(), nullptr);
    EXPECT_EQ(manager->Get<SpecialService>(), nullptr);
    EXPECT_EQ(g_liveServices, 0);
}

TEST_F(Services, RegisteringAnotherServiceFreesTheFirst) {
    manager->Register<Service>(Construct<Service>());
    Service* second = Construct<Service>();
    manager->Register<Service>(second);
    // The count of 1 shows that the replaced service was freed, not just forgotten.
    EXPECT_EQ(g_liveServices, 1);
    EXPECT_EQ(manager->Get<Service>(), second);
    manager->Register<Service>(second); // the same service again stays alive
    EXPECT_EQ(manager->Get<Service>(), second);
    EXPECT_EQ(g_liveServices, 1);
}

TEST_F(Services, OneServiceUnderTwoTypesIsFreedOnceAndForgottenEverywhere) {
    SpecialService* special = Construct<SpecialService>();
    manager->Register<SpecialService>(special);
    manager->Register<Service>(special);
    // Removing one registration frees the service, so the entry under the other type has to vanish
    // as well or it would return a dangling pointer.
    manager->Unregister<SpecialService>();
    EXPECT_EQ(manager->Get<Service>(), nullptr);
    EXPECT_EQ(g_liveServices, 0);
    manager->Register<Service>(Construct<SpecialService>());
    manager->Free(); // frees what it still owns
    // Keeps TearDown from freeing the manager a second time; it still checks that no service is
    // left.
    manager = nullptr;
}

TEST(CodeTrek, KeepsNothingWhileTheSwitchIsOff) {
    StartupCodeTrek();
    CodeTrek()->Add("line");
    EXPECT_TRUE(CodeTrek()->Lines().isEmpty());
    CodeTrekSwitch() = true;
    CodeTrek()->Add("line");
    // The switch is global, so it is turned off again before the checks. Lines already kept stay
    // readable while it is off.
    CodeTrekSwitch() = false;
    EXPECT_EQ(CodeTrek()->Lines(), QStringList{"line"});
    CodeTrek()->Clear();
    EXPECT_TRUE(CodeTrek()->Lines().isEmpty());
    ShutdownCodeTrek();
}

// The steps are functions without parameters, so they report through this global list.
QStringList g_steps;
void StartA() {
    g_steps.append("start A");
}
void StopA() {
    g_steps.append("stop A");
}
void StartB() {
    g_steps.append("start B");
}
void StartC() {
    g_steps.append("start C");
}
void StopC() {
    g_steps.append("stop C");
}

TEST(StartupSequence, StartsInOrderAndStopsInReverse) {
    // B has no stop function. Shutdown must skip it and go on to A.
    const QList<TXStartupStep> steps{
        {"A", StartA, StopA}, {"B", StartB, nullptr}, {"C", StartC, StopC}};
    RunStartupSteps(steps);
    RunShutdownSteps(steps);
    EXPECT_EQ(g_steps, QStringList({"start A", "start B", "start C", "stop C", "stop A"}));
}

TEST(StartupSequence, CoreSingletonsFollowTheTable) {
    QStringList units;
    // The order matters because a unit may use only what has been started before it.
    for (const TXStartupStep& step : CoreStartupSteps())
        units.append(QString::fromLatin1(step.Unit));
    EXPECT_EQ(units,
              QStringList({"Host.Application", "XCore.Errors", "XCore.Version", "XCore.App",
                           "XPlatform.System.Metrics", "XPlatform.System", "XPlatform.Messages",
                           "XCore.Locale", "XCode.Trek", "XCore.Filers"}));
    Startup();
    EXPECT_NE(FindClassSafe(QStringLiteral("TXDataIndex")), nullptr);
    EXPECT_NE(KWVersion(), nullptr);
    EXPECT_NE(KWCoreApp(), nullptr);
    EXPECT_NE(KWSystem(), nullptr);
    EXPECT_NE(KWLocale(), nullptr);
    EXPECT_NE(CodeTrek(), nullptr);
    // Windows assigns registered window messages from the range 0xC000 to 0xFFFF, so a lower value
    // would mean that registration failed.
    EXPECT_GE(TaskbarCreatedMessage(), 0xC000u);
    EXPECT_NE(ActivateApplicationMessage(), TaskbarCreatedMessage());
    Shutdown();
    // Shutdown must reset the global pointers to null, and the class registry must no longer know
    // the core classes.
    EXPECT_EQ(KWVersion(), nullptr);
    EXPECT_EQ(KWCoreApp(), nullptr);
    EXPECT_EQ(KWSystem(), nullptr);
    EXPECT_EQ(KWLocale(), nullptr);
    EXPECT_EQ(CodeTrek(), nullptr);
    EXPECT_EQ(FindClassSafe(QStringLiteral("TXDataIndex")), nullptr);
    StartupErrorRegistry(); // the other tests of this process keep their error records
}

} // namespace
