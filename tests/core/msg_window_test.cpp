// The application message window: its answers to the activation message and WM_COPYDATA,
// and the application events it takes over from Qt and republishes.
#include "core/app/app_message_callback.h"
#include "core/app/startup.h"
#include "core/components/msg_window.h"
#include "core/errors/thread_errors.h"
#include "host/channel.h"
#include "host/exceptions.h"
#include "tests/support/runtime_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace XCore;
using namespace XCore::XEngine;
using host::Construct;

namespace {

// Records every event of the window it is attached to.
struct Recorder {
    // Tests compare this list as a whole, so an extra event or a wrong order fails a test just as
    // a missing event does.
    QStringList seen;
    QString copyText;
    uintptr_t copyData = 0;
    // XMessage copies this into its handled flag. While it is false the sender gets 0, not the 9
    // that XMessage sets.
    bool handleXMessage = false;

    void Terminate(host::Object*) { seen << "terminate"; }
    void CopyData(host::Object*, uintptr_t, const QString& text, uintptr_t data) {
        seen << "copydata";
        copyText = text;
        copyData = data;
    }
    void XMessage(host::WindowMessage& m, bool& handled) {
        seen << QStringLiteral("xmessage %1").arg(m.WParam);
        handled = handleXMessage;
        m.Result = 9;
    }
    void Notify(host::Object*) { seen << "notify"; }
    // The loop may wait several times; one entry is enough.
    void Idle(host::Object*, bool& /*done*/) {
        // Only consecutive repeats are folded; an idle entry that follows another event is
        // recorded again.
        if (seen.isEmpty() || seen.last() != "idle")
            seen << "idle";
    }
    bool Help(uint16_t command, intptr_t, bool&) {
        seen << QStringLiteral("help %1").arg(command);
        return true;
    }
    void ShowHint(QString& text, bool& canShow, host::HintInfo&) {
        seen << "showhint " + text;
        canShow = false;
    }
    void Setting(host::Object*, int, const QString& section, intptr_t&) {
        seen << "setting " + section;
    }
    void Exception(host::Object*, const std::exception_ptr&) { seen << "exception"; }
    void Message(host::WindowMessage& m, bool& /*handled*/) {
        seen << QStringLiteral("message %1").arg(m.Msg);
    }
};

class MsgWindow : public ::testing::Test {
protected:
    // Startup comes before the window is constructed. Both handlers bound here stay active unless
    // a test replaces the window, so a stray message shows up in seen even where a test binds
    // nothing itself.
    void SetUp() override {
        Startup();
        window = Construct<TXMsgWindow>(nullptr);
        window->OnWMCopyData = TXCopyDataEvent(&rec, &Recorder::CopyData);
        window->OnXMessage = TXWindowMessageEvent(&rec, &Recorder::XMessage);
    }
    // Frees whatever window points to, so a test that frees the window itself has to store a new
    // one there before it ends. The window goes before Shutdown, the reverse of the order in
    // SetUp.
    void TearDown() override {
        window->Free();
        Shutdown();
        StartupErrorRegistry(); // the other tests of this process keep their error records
    }
    intptr_t send(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
        return window->OwnWindow()->SendMessage(msg, wParam, lParam);
    }
    // The struct lives in this stack frame and travels as a pointer in lParam, which works because
    // the send returns its answer before the frame ends. CbData counts bytes, two for each UTF-16
    // character.
    intptr_t copyData(uintptr_t kind, const void* data, uint32_t bytes) {
        host::CopyDataStruct cds;
        cds.DwData = kind;
        cds.CbData = bytes;
        cds.LpData = data;
        return send(host::WM_COPYDATA, 77, intptr_t(&cds));
    }

    // The window publishes itself under the application title: in a folder of its own.
    testing_support::PrivateRuntimeFolder runtime;
    // Bound handlers keep this object's address. TearDown frees the window before the fixture's
    // members are destroyed, so the address stays valid as long as the window can call it.
    Recorder rec;
    TXMsgWindow* window = nullptr;
};

TEST_F(MsgWindow, TheActivationMessageWithWParam2AsksToTerminateAndIsAnsweredWith1) {
    EXPECT_EQ(send(ActivateApplicationMessage(), 2, 0), 1);
    EXPECT_TRUE(rec.seen.isEmpty()); // no handler: still answered
    window->OnTerminate = host::NotifyEvent(&rec, &Recorder::Terminate);
    EXPECT_EQ(send(ActivateApplicationMessage(), 2, 0), 1);
    EXPECT_EQ(rec.seen, QStringList{"terminate"});
    // Other values of the message go on like any other message.
    EXPECT_EQ(send(ActivateApplicationMessage(), 1, 7), 0);
    EXPECT_EQ(rec.seen, QStringList({"terminate", "xmessage 1"}));
}

struct CopyCase {
    const char* name;
    uintptr_t kind;
    QString text; // as UTF-16 bytes
    int bytes;    // cbData; -1: all of the text's bytes
    bool nullData;
    QString expected;
};
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

// MsgWindow already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CopyData : public MsgWindow, public ::testing::WithParamInterface<CopyCase> {};

// The byte count and the first zero character both limit the text. "abc" with 5 bytes holds two
// whole characters and gives "ab"; "ab", a zero and "zz" make 10 bytes but also end at "ab". A
// null pointer with 6 bytes gives an empty text, and the message is still forwarded and answered
// with 1.
TEST_P(CopyData, ForwardsTheTextReadWithinItsBytesAndAnswers1) {
    const CopyCase& c = GetParam();
    // A count of -1 becomes two bytes per character, so the 8 characters of "D:\Fotos" send 16.
    // The terminating zero is not counted, so the receiver has to stop at the byte count.
    const uint32_t bytes = c.bytes < 0 ? uint32_t(c.text.size() * 2) : uint32_t(c.bytes);
    EXPECT_EQ(copyData(c.kind, c.nullData ? nullptr : c.text.utf16(), bytes), 1);
    EXPECT_EQ(rec.seen, QStringList{"copydata"});
    EXPECT_EQ(rec.copyText, c.expected);
    EXPECT_EQ(rec.copyData, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    MsgWindow, CopyData,
    ::testing::Values(CopyCase{"plain_text", 0, "D:\\Fotos", -1, false, "D:\\Fotos"},
                      CopyCase{"terminating_zero_ends_the_text", 0, QString("ab") + QChar(0) + "zz",
                               -1, false, "ab"},
                      CopyCase{"odd_byte_count_reads_whole_characters", 0, "abc", 5, false, "ab"},
                      CopyCase{"no_bytes", 0, "abc", 0, false, ""},
                      CopyCase{"no_data_pointer", 1, "abc", 6, true, ""},
                      CopyCase{"activation_kind_forwards_too", 1, "/demo", -1, false, "/demo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MsgWindow, CopyDataOfKind1RestoresAMinimizedProgram) {
    QWidget form;
    form.show();
    form.showMinimized();
    // Without this check the last expectation on the form would also pass if the form had never
    // been minimized.
    ASSERT_TRUE(form.isMinimized());
    const QString text = "hello";
    EXPECT_EQ(copyData(0, text.utf16(), 10), 1);
    EXPECT_TRUE(form.isMinimized()); // kind 0 only forwards
    EXPECT_EQ(copyData(1, text.utf16(), 10), 1);
    EXPECT_FALSE(form.isMinimized());
    EXPECT_EQ(rec.copyText, "hello");
}

TEST_F(MsgWindow, OtherMessagesGoToOnXMessageAndGetTheDefaultAnswerUnlessHandled) {
    EXPECT_EQ(send(0x0400, 1, 0), 0);
    rec.handleXMessage = true;
    // The handler sets the same result as in the first send; only the handled flag now lets the 9
    // through to the sender.
    EXPECT_EQ(send(0x0400, 2, 0), 9);
    EXPECT_EQ(rec.seen, QStringList({"xmessage 1", "xmessage 2"}));
}

TEST_F(MsgWindow, HotKeysAreNotDispatchedToItsGears) {
    // This gear would claim any hot key offered to it. The hot key still arrives at OnXMessage as
    // a message whose WParam is the number given to HandleHotKey.
    struct Claimer : TXGear {
        int32_t HotKeyCommand(int32_t) override { return 5; }
    };
    window->Gears().Add(Construct<Claimer>());
    rec.handleXMessage = true;
    window->HandleHotKey(1);
    EXPECT_EQ(rec.seen, QStringList{QStringLiteral("xmessage 1")});
}

TEST_F(MsgWindow, ItsCaptionIsTheApplicationTitleAndItIsReachableUnderIt) {
    EXPECT_EQ(window->OwnWindow()->Text(), host::Application::Instance()->Title());
    EXPECT_TRUE(window->OwnWindow()->IsPublished());
    EXPECT_EQ(window->OwnWindow()->Channel()->SocketPath(),
              host::ChannelSocketPath(host::Application::Instance()->Title()));
}

TEST_F(MsgWindow, TheApplicationMessageCallbackForwardsOnlyUnhandledMessages) {
    window->OnMessage = TXWindowMessageEvent(&rec, &Recorder::Message);
    host::WindowMessage m;
    m.Msg = 0x0401;
    bool handled = false;
    AppMessageCallback()(m, handled);
    // The second call differs only in this flag, so the single entry in seen, 0x0401 written in
    // decimal, comes from the first.
    handled = true;
    AppMessageCallback()(m, handled);
    EXPECT_EQ(rec.seen, QStringList{"message 1025"});
    window->Free();
    // Constructing a window installs the callback again after the old one was freed, and gives
    // TearDown a live window.
    window = Construct<TXMsgWindow>(nullptr);
    EXPECT_TRUE(AppMessageCallback());
}

TEST_F(MsgWindow, FreeingTheWindowReleasesTheApplicationEvents) {
    host::Application* app = host::Application::Instance();
    EXPECT_TRUE(app->OnHint);
    EXPECT_TRUE(AppMessageCallback());
    window->Free();
    window = nullptr;
    EXPECT_FALSE(app->OnHint);
    EXPECT_FALSE(app->OnActivate);
    EXPECT_FALSE(AppMessageCallback());
    // TearDown frees window without a check, so the test leaves it a new one.
    window = Construct<TXMsgWindow>(nullptr);
}

// Freeing a window that another has since taken the application from leaves the other's
// exception handler, message callback and events in place.
TEST_F(MsgWindow, FreeingAnEarlierWindowLeavesTheLaterOnesHandlers) {
    TXMsgWindow* later = Construct<TXMsgWindow>(nullptr);
    later->OnException = TXExceptionEvent(&rec, &Recorder::Exception);
    window->Free();
    // Hands the remaining window to TearDown, so that it is freed once and before Shutdown.
    window = later;
    rec.seen.clear();
    ReportException(std::make_exception_ptr(std::runtime_error("loud")));
    ClearThreadError();
    EXPECT_EQ(rec.seen, QStringList{"exception"});
    EXPECT_TRUE(AppMessageCallback());
    EXPECT_TRUE(host::Application::Instance()->OnHint);
}

// One application event: bind attaches a recorder method to the window's event, trigger provokes
// it, and expected is the full list that results. Triggers that act on the application ignore the
// form.
struct EventCase {
    const char* name;
    std::function<void(TXMsgWindow*, Recorder*)> bind;
    std::function<void(QWidget*)> trigger;
    QStringList expected;
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class AppEvents : public MsgWindow, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AppEvents, ReachTheWindowsEvents) {
    QWidget form;
    form.setToolTip("Open the folder");
    form.show();
    GetParam().bind(window, &rec);
    // Showing the form and binding may already have recorded something; from here on only the
    // trigger's events count.
    rec.seen.clear();
    GetParam().trigger(&form);
    EXPECT_EQ(rec.seen, GetParam().expected);
}

// The loop runs out of work and waits until the timer fires, and that wait is what the idle case
// needs. Without the timer exec() would not return.
void runLoopBriefly() {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
}

INSTANTIATE_TEST_SUITE_P(
    MsgWindow, AppEvents,
    ::testing::Values(
        EventCase{"status_tip_to_on_hint",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnHint = host::NotifyEvent(r, &Recorder::Notify);
                  },
                  [](QWidget* f) {
                      QStatusTipEvent e("Restore the checked files");
                      QApplication::sendEvent(f, &e);
                      // OnHint carries no text and Notify records only that it ran, so the text is
                      // checked on the application.
                      if (host::Application::Instance()->Hint() != "Restore the checked files")
                          ADD_FAILURE() << "hint not kept";
                  },
                  {"notify"}},
        EventCase{"tool_tip_to_on_show_hint",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnShowHint = host::ShowHintEvent(r, &Recorder::ShowHint);
                  },
                  [](QWidget* f) {
                      QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), f->mapToGlobal(QPoint(1, 1)));
                      QApplication::sendEvent(f, &e);
                  },
                  {"showhint Open the folder"}},
        EventCase{
            "f1_to_on_help",
            [](TXMsgWindow* w, Recorder* r) { w->OnHelp = host::HelpEvent(r, &Recorder::Help); },
            [](QWidget* f) {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                QApplication::sendEvent(f, &e);
            },
            {"help 1"}},
        EventCase{"palette_change_to_on_setting_change",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnSettingChange = host::SettingChangeEvent(r, &Recorder::Setting);
                  },
                  [](QWidget*) {
                      // Changing and restoring the palette are two changes, hence two expected
                      // entries. The restore also keeps the altered colour away from later tests,
                      // and processEvents delivers anything still queued before the list is
                      // compared.
                      const QPalette saved = QApplication::palette();
                      QPalette changed = saved;
                      changed.setColor(QPalette::Window, Qt::darkCyan);
                      QApplication::setPalette(changed);
                      QApplication::setPalette(saved);
                      QCoreApplication::processEvents();
                  },
                  {"setting Palette", "setting Palette"}},
        EventCase{"minimize_and_restore",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnMinimize = host::NotifyEvent(r, &Recorder::Notify);
                      // Terminate serves here only as a second handler with a different entry, so
                      // the list shows which event came first.
                      w->OnRestore = host::NotifyEvent(r, &Recorder::Terminate);
                  },
                  [](QWidget*) {
                      host::Application::Instance()->Minimize();
                      host::Application::Instance()->Restore();
                  },
                  {"notify", "terminate"}},
        EventCase{"modal_begin_and_end",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnModalBegin = host::NotifyEvent(r, &Recorder::Notify);
                      w->OnModalEnd = host::NotifyEvent(r, &Recorder::Terminate);
                  },
                  [](QWidget*) {
                      host::Application::Instance()->ModalStarted();
                      host::Application::Instance()->ModalFinished();
                  },
                  {"notify", "terminate"}},
        EventCase{
            "waiting_loop_to_on_idle",
            [](TXMsgWindow* w, Recorder* r) { w->OnIdle = host::IdleEvent(r, &Recorder::Idle); },
            [](QWidget*) { runLoopBriefly(); },
            {"idle"}},
        EventCase{"exception_but_not_abort",
                  [](TXMsgWindow* w, Recorder* r) {
                      w->OnException = TXExceptionEvent(r, &Recorder::Exception);
                  },
                  [](QWidget*) {
                      // Two exceptions are reported but one entry is expected: EAbort does not
                      // reach OnException, while the ordinary exception does.
                      ReportException(std::make_exception_ptr(host::EAbort("quiet")));
                      ReportException(std::make_exception_ptr(std::runtime_error("loud")));
                      ClearThreadError();
                  },
                  {"exception"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
