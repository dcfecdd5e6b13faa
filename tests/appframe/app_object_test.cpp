// The application object: path macros, command-line words, the version service, the hook
// that turns the activation message into notifications, and the instance lock after the
// application was told to terminate.
#include "appframe/app/app_services.h"
#include "appframe/app/app_startup.h"
#include "appframe/app/kw_app.h"
#include "appframe/app/kw_params.h"
#include "appframe/app/observable_component.h"
#include "core/app/startup.h"
#include "core/errors/thread_errors.h"
#include "core/files/path_macros.h"
#include "host/owned.h"
#include "tests/support/runtime_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace XCore;
using namespace XLoom;
using host::Construct;

namespace {

// Replacing ProgramFile is enough to steer both program macros: the tests below expect the file
// for <exen> and its folder with a closing slash for <exe>, so the results do not depend on where
// the test binary lies.
class FixedPathApp : public TXKWApp {
    X_OBJECT(FixedPathApp, TXKWApp)
protected:
    QString ProgramFile() override { return QStringLiteral("/opt/velmora/bin/corvel"); }
};
X_DEFINE_CLASS(FixedPathApp)

struct MacroCase {
    const char* name;
    QString text;
    // Left empty, SetDataFolder is not called at all, so the case sees the application as it is
    // before a folder is chosen.
    QString dataFolder;
    QString expected;
};
// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of MacroCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MacroCase& c, std::ostream* os) {
    *os << c.name;
}

class AppMacros : public ::testing::TestWithParam<MacroCase> {};

TEST_P(AppMacros, ExpandInTheirOrderWithExactCase) {
    // Owned frees the application at the end of the case. That matters because a living
    // application object also changes what the process-wide ExpandPathMacros returns, as the next
    // test shows.
    host::Owned<FixedPathApp> app(Construct<FixedPathApp>());
    if (!GetParam().dataFolder.isEmpty())
        app->SetDataFolder(GetParam().dataFolder);
    EXPECT_EQ(app->ExpandAppMacros(GetParam().text), GetParam().expected);
}

// <exe> keeps its closing slash, so "<exe>corvel.lng" needs no separator and becomes
// "/opt/velmora/bin/corvel.lng". With no data folder chosen, <data> turns into nothing and
// "<data>lg" becomes "lg". Macro names are matched by exact case, so "<EXE>x<Exen>" comes back as
// it was.
INSTANTIATE_TEST_SUITE_P(
    App, AppMacros,
    ::testing::Values(MacroCase{"program_file", "<exen>", "", "/opt/velmora/bin/corvel"},
                      MacroCase{"file_in_the_program_folder", "<exe>corvel.lng", "",
                                "/opt/velmora/bin/corvel.lng"},
                      MacroCase{"folder_keeps_its_delimiter", "<exe>", "", "/opt/velmora/bin/"},
                      MacroCase{"both_in_one_text", "<exen> in <exe>", "",
                                "/opt/velmora/bin/corvel in /opt/velmora/bin/"},
                      MacroCase{"every_occurrence", "<exe>a;<exe>b", "",
                                "/opt/velmora/bin/a;/opt/velmora/bin/b"},
                      MacroCase{"data_before_it_is_chosen", "<data>lg", "", "lg"},
                      MacroCase{"data_once_chosen", "<data>lg", "/home/ana/.local/share/Velmora/",
                                "/home/ana/.local/share/Velmora/lg"},
                      MacroCase{"other_case_is_left_alone", "<EXE>x<Exen>", "", "<EXE>x<Exen>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(App, TheMacrosJoinThePathMacroListForTheObjectsLife) {
    // A raw pointer, since the test has to free the object halfway and look at the macro list
    // before and after.
    auto* app = Construct<FixedPathApp>();
    EXPECT_EQ(ExpandPathMacros("<exe>x"), "/opt/velmora/bin/x");
    app->Free();
    // The text comes back unchanged, which shows that the macro left the list together with its
    // object.
    EXPECT_EQ(ExpandPathMacros("<exe>x"), "<exe>x");
}

TEST(App, TheProgramPathComesFromTheRunningFileNotFromTheCommandLine) {
    host::Owned<TXKWApp> app(Construct<TXKWApp>());
    // On Linux this link names the executable that is running, and canonicalFilePath resolves it,
    // so the expected value owes nothing to argv[0].
    const QString real = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(app->ExeName(), real);
    // QFileInfo::path returns the folder without a closing slash, while ExeFolder has to end with
    // one.
    EXPECT_EQ(app->ExeFolder(), QFileInfo(real).path() + u'/');
    EXPECT_TRUE(app->DataFolder().isEmpty());
    EXPECT_EQ(app->GetVersionText(), QStringLiteral(CORVELLO_VERSION));
}

struct ParamCase {
    const char* name;
    QString lookup;
    int expected;
};
void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.name;
}

class Params : public ::testing::TestWithParam<ParamCase> {};

// A lookup without a colon must equal the whole word, ignoring case, so "/dem" does not find
// "/DEMO". A lookup with a colon matches as a beginning: "/FILE:c:" finds "/File:C:\x.bin", but
// "/file:D" finds nothing.
TEST_P(Params, FindTheFirstMatchingWord) {
    host::Owned<TXKWParams> params(Construct<TXKWParams>());
    // Words returns a reference that can be assigned, so the real command line is replaced here.
    // Indexes count from the program path at 0, and "/file:" stands at 4, behind a longer word
    // that also matches it. The lookup "/file:" must therefore give 3, the first match and not the
    // exact one.
    params->Words() = QStringList{"/usr/lib/corvello/corvel", "/DEMO",  "/demox",
                                  "/File:C:\\x.bin",          "/file:", "/LANG:"};
    EXPECT_EQ(params->IndexOf(GetParam().lookup), GetParam().expected);
    // Index 0 counts as found, so Has has to compare with >= 0 and not treat the index as a truth
    // value.
    EXPECT_EQ(params->Has(GetParam().lookup), GetParam().expected >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    App, Params,
    ::testing::Values(ParamCase{"switch_in_upper_case", "/demo", 1},
                      ParamCase{"switch_in_mixed_case", "/Demo", 1},
                      ParamCase{"not_a_word_that_begins_with_it", "/dem", -1},
                      ParamCase{"the_longer_word_itself", "/DEMOX", 2},
                      ParamCase{"colon_matches_a_longer_word", "/file:", 3},
                      ParamCase{"colon_with_value_in_other_case", "/FILE:c:", 3},
                      ParamCase{"colon_with_nothing_after_it", "/lang:", 5},
                      ParamCase{"colon_with_a_value_that_differs", "/file:D", -1},
                      ParamCase{"the_program_path", "/usr/lib/corvello/corvel", 0},
                      ParamCase{"nothing_matches", "/quiet", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(App, TheCommandLineStartsWithTheProgramFile) {
    host::Owned<TXKWParams> params(Construct<TXKWParams>());
    ASSERT_FALSE(params->Words().isEmpty());
    // The first word is the resolved path of the executable, not the text the shell passed. The
    // words after it are taken over from Qt unchanged.
    EXPECT_EQ(params->Words().first(),
              QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    EXPECT_EQ(params->Words().mid(1), QCoreApplication::arguments().mid(1));
}

// Shared by the whole process, so a test that reads it sets it to zero first.
int g_freedServices = 0;

class CountedService : public TXAppVersionService {
    X_OBJECT(CountedService, TXAppVersionService)
public:
    // Runs for ClientService objects too, as they derive from this class, so one counter covers
    // both kinds.
    ~CountedService() override { ++g_freedServices; }
};
X_DEFINE_CLASS(CountedService)

class ClientService : public CountedService {
    X_OBJECT(ClientService, CountedService)
};
X_DEFINE_CLASS(ClientService)

TEST(AppServices, ALaterVersionServiceReplacesAndFreesTheEarlierOne) {
    g_freedServices = 0;
    host::Owned<TXServiceManager> manager(Construct<TXServiceManager>());
    auto* first = Construct<CountedService>();
    EXPECT_EQ(first->ReleaseKey, "xx");
    EXPECT_TRUE(first->AppKey.isEmpty());
    EXPECT_EQ(first->GetVersionText(), QStringLiteral(CORVELLO_VERSION));
    // The manager owns the service from here on. The test never frees first or client itself.
    RegisterAppService(manager.get(), first);
    auto* client = Construct<ClientService>();
    RegisterAppService(manager.get(), client);
    // Both objects are version services, so registering the second one frees the first instead of
    // keeping the two side by side.
    EXPECT_EQ(g_freedServices, 1);
    EXPECT_EQ(manager->Get<TXAppVersionService>(), client);
    EXPECT_EQ(manager->Get<ClientService>(), client);

    RegisterAppService(manager.get(), Construct<CountedService>());
    EXPECT_EQ(g_freedServices, 2);
    // The service now held is a plain CountedService. A lookup by the derived class gives null
    // rather than an object of the wrong type.
    EXPECT_EQ(manager->Get<ClientService>(), nullptr);
    manager.reset();
    // Three services were made and three were freed, the last one by the manager's own end.
    EXPECT_EQ(g_freedServices, 3);
}

// Runs the framework's start-up in a private runtime folder.
class AppStarted : public ::testing::Test {
protected:
    void SetUp() override {
        XLoom::Startup();
        log.clear();
        // The observer joins after Startup, so log holds only what a test itself sets off.
        GetAppEngine()->AddObserverForAll(TXNotifyEvent(this, &AppStarted::Seen));
    }
    void TearDown() override {
        XLoom::Shutdown();
        StartupErrorRegistry(); // the other tests of this process keep their error records
    }
    // Writes one line for each notification: the class name of its aspect, followed by the value
    // for the open and custom activate aspects. Other aspects, such as TXAppTerminateAspect, leave
    // the bare name.
    void Seen(IXNotification* n) {
        QString line = n->GetAspect()->ClassName();
        if (auto* open = AspectOf<TXAppOpenAspect>(n))
            line += QStringLiteral(" %1").arg(open->Value);
        if (auto* activate = AspectOf<TXAppCustomActivateAspect>(n))
            line += QStringLiteral(" %1").arg(activate->Value);
        log << line;
    }
    void OtherMessage(host::WindowMessage& m, bool& handled) {
        log << QStringLiteral("message %1").arg(m.Msg);
        // Setting the flag lets a test tell from outside whether this handler was reached.
        handled = true;
    }
    TXAppMessageEvent OtherMessageHandler() {
        return TXAppMessageEvent(this, &AppStarted::OtherMessage);
    }

    // Constructed with the fixture and so before SetUp calls Startup, which lets start-up already
    // work in the private folder.
    testing_support::PrivateRuntimeFolder runtime;
    QStringList log;
};

struct HookCase {
    const char* name;
    // Selects the aspect: 0 activates, 1 opens, 2 terminates, and 3 delivers nothing. lParam
    // becomes the value of the first two.
    uintptr_t wParam;
    intptr_t lParam;
    QStringList expected;
};
void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

class ActivationHook : public AppStarted, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ActivationHook, DeliversTheAspectAtOnceAndLeavesTheMessageUnhandled) {
    // If the activation message were passed on to this handler, log would gain a "message" line
    // and handled would turn true. The test rules out both.
    KWApp()->SetOnMessage(OtherMessageHandler());
    host::WindowMessage m;
    m.Msg = ActivateApplicationMessage();
    m.WParam = GetParam().wParam;
    m.LParam = GetParam().lParam;
    bool handled = false;
    // The hook is called directly and no events are processed afterwards, so the notification must
    // have been delivered by the time the call returns.
    KWApp()->HandleAppMessage(m, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    App, ActivationHook,
    ::testing::Values(HookCase{"activate_with_value", 0, 5, {"TXAppCustomActivateAspect 5"}},
                      HookCase{"open_with_value", 1, 7, {"TXAppOpenAspect 7"}},
                      HookCase{"terminate", 2, 0, {"TXAppTerminateAspect"}},
                      HookCase{"other_values_deliver_nothing", 3, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStarted, OtherMessagesGoToTheBoundHandlerAndAreLeftAloneWithoutOne) {
    host::WindowMessage m;
    m.Msg = 0x0401;
    bool handled = false;
    KWApp()->HandleAppMessage(m, handled);
    EXPECT_FALSE(handled);
    KWApp()->SetOnMessage(OtherMessageHandler());
    KWApp()->HandleAppMessage(m, handled);
    EXPECT_TRUE(handled);
    // 1025 is 0x0401 in decimal. The single line also shows that the first call, made without a
    // handler, recorded nothing.
    EXPECT_EQ(log, QStringList{"message 1025"});
}

TEST_F(AppStarted, PostedMessagesPassTheHookBeforeTheirWindow) {
    QStringList windowLog;
    struct Window {
        QStringList* log;
        void Method(host::WindowMessage& m) { *log << QStringLiteral("window %1").arg(m.WParam); }
    } receiver{&windowLog};
    host::MessageWindow window(host::MessageWindow::WindowMethod(&receiver, &Window::Method));
    // Posting only queues the message; processEvents below delivers it. As the hook leaves it
    // unhandled, the window still receives the same message with WParam 1.
    window.PostMessage(ActivateApplicationMessage(), 1, 7);
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList{"TXAppOpenAspect 7"});
    EXPECT_EQ(windowLog, QStringList{"window 1"});
}

TEST_F(AppStarted, AfterTerminationNoInstanceLockIsTaken) {
    TerminateApp();
    // No other instance is running, yet the answer is false: after TerminateApp the question is
    // refused before a lock object or a lock file is made.
    EXPECT_FALSE(IsFirstAppInstance(QStringLiteral("Velmora Corvello")));
    EXPECT_EQ(KWApp()->InstanceMutex(), nullptr);
    EXPECT_FALSE(host::InstanceLock::IsHeld(QStringLiteral("Local\\Velmora Corvello")));
    EXPECT_TRUE(
        QDir(runtime.Path() + QStringLiteral("/corvello")).entryList(QDir::Files).isEmpty());
}

TEST_F(AppStarted, TheStartUpMadeEveryObjectAndTheVersionService) {
    // ASSERT rather than EXPECT, as the lines below dereference these objects.
    ASSERT_NE(KWApp(), nullptr);
    ASSERT_NE(KWParams(), nullptr);
    ASSERT_NE(AppServiceManager(), nullptr);
    auto* service = AppServiceManager()->Get<TXAppVersionService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetVersionText(), GetAppVersionText());
    EXPECT_GT(AppNow(), 40000.0); // a date after 2009
}

TEST_F(AppStarted, AnObservableComponentNotifiesThroughTheApplicationEngine) {
    // There is no owner, so Owned frees the component at the end of the test body, before TearDown
    // shuts the engine down.
    host::Owned<TXObservableComponent> component(Construct<TXObservableComponent>(nullptr));
    EXPECT_EQ(component->Observable()->Engine(), GetAppEngine());
    EXPECT_EQ(component->Observable()->GetObservedObject(), component.get());
}

} // namespace
