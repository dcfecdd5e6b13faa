// The program as other processes see it: this test binary runs again as a second program
// (or as the installer) and takes the instance lock or talks to the application message
// window over the channel.
#include "appframe/app/app_startup.h"
#include "appframe/app/kw_app.h"
#include "core/app/startup.h"
#include "core/components/msg_window.h"
#include "core/errors/thread_errors.h"
#include "host/channel.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/runtime_folder.h"

#include <QFile>
#include <QWidget>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace XCore;
using namespace XCore::XEngine;
using host::Construct;

namespace {

// The instance lock and the channel both go by this title, so the children need nothing else to
// find this process.
const QString kTitle = QStringLiteral("Velmora Corvello");

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    // Output to a pipe is buffered, and a child that holds the lock never exits to empty the
    // buffer; without the flush its parent would wait in vain.
    std::fflush(stdout);
}

// instance TITLE [hold]: prints 1 when this process is the first instance; with "hold" it
// then keeps the lock until it is killed.
CHILD_ROLE(instance) {
    XLoom::Startup();
    const bool first = XLoom::IsFirstAppInstance(args.value(0));
    say(QString::number(first));
    // pause returns after a handled signal, hence the loop. Shutdown is not reached on this path;
    // the holder ends by being killed.
    if (first && args.value(1) == QStringLiteral("hold"))
        for (;;)
            ::pause();
    XLoom::Shutdown();
    return 0;
}

// message TITLE send|post activate|copydata WPARAM LPARAM [TEXT]: prints whether it went
// and the reply.
CHILD_ROLE(message) {
    XCore::Startup();
    host::ChannelMessage m;
    m.Msg = args.value(2) == QStringLiteral("copydata") ? host::WM_COPYDATA
                                                        : ActivateApplicationMessage();
    m.WParam = args.value(3).toULongLong();
    m.LParam = args.value(4).toLongLong();
    m.Text = args.value(5);
    // Stays 0 for a posted message, which brings no reply, so a successful post prints "1 0".
    int32_t reply = 0;
    const bool sent = args.value(1) == QStringLiteral("send")
                          ? host::ChannelSend(args.value(0), m, reply, 5000)
                          : host::ChannelPost(args.value(0), m, 5000);
    say(QStringLiteral("%1 %2").arg(int(sent)).arg(reply));
    return 0;
}

// raw SOCKET HEX: writes the bytes and prints "closed" when the server drops the
// connection, else the reply's bytes in hex.
CHILD_ROLE(raw) {
    const QByteArray bytes = QByteArray::fromHex(args.value(1).toLatin1());
    const int fd = testing_support::ConnectLocalSocket(args.value(0), 10);
    if (fd < 0) {
        // Worded differently from "closed", so that a failed connection cannot pass for a frame
        // the server refused.
        say(QStringLiteral("no connection"));
        return 1;
    }
    ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    char reply[4];
    // MSG_WAITALL waits for all four bytes of the reply. An orderly close gives 0 and a reset
    // gives -1; both count as closed.
    const ssize_t n = ::recv(fd, reply, sizeof(reply), MSG_WAITALL);
    say(n <= 0 ? QStringLiteral("closed") : QString::fromLatin1(QByteArray(reply, int(n)).toHex()));
    ::close(fd);
    return 0;
}

// Writes down what arrives from the window and the engine in one list, so a test can check the
// order between the two as well as the contents.
struct Sink {
    QStringList seen;
    QString copyText;
    void Terminate(host::Object*) { seen << "terminate"; }
    void CopyData(host::Object*, uintptr_t, const QString& text, uintptr_t data) {
        seen << QStringLiteral("copydata %1").arg(data);
        copyText = text;
    }
    void XMessage(host::WindowMessage& m, bool&) {
        seen << QStringLiteral("window %1").arg(m.WParam);
    }
    void Notified(IXNotification* n) {
        // Observing everything brings other notifications too; those without the open aspect are
        // passed over.
        if (auto* open = AspectOf<TXAppOpenAspect>(n))
            seen << QStringLiteral("open %1").arg(open->Value);
    }
};

// This process plays the running program with its message window, and the children play the
// programs that come later. Each test starts with a fresh window and an empty sink.
class SecondProcess : public ::testing::Test {
protected:
    void SetUp() override {
        XLoom::Startup();
        // The children address the window by this title, so it is set before the window is made.
        host::Application::Instance()->SetTitle(kTitle);
        window = Construct<TXMsgWindow>(nullptr);
        window->OnTerminate = host::NotifyEvent(&sink, &Sink::Terminate);
        window->OnWMCopyData = TXCopyDataEvent(&sink, &Sink::CopyData);
        window->OnXMessage = TXWindowMessageEvent(&sink, &Sink::XMessage);
        XLoom::GetAppEngine()->AddObserverForAll(TXNotifyEvent(&sink, &Sink::Notified));
        // A window that is not on the channel cannot be reached by a child; failing here stops the
        // test before its body runs.
        ASSERT_TRUE(window->OwnWindow()->IsPublished());
    }
    void TearDown() override {
        // The window goes first, while the engine it was made under is still up.
        window->Free();
        XLoom::Shutdown();
        StartupErrorRegistry(); // the other tests of this process keep their error records
    }
    // Runs a child to its end while this process serves the channel; its output.
    QString run(const QString& role, const QStringList& args) {
        QProcess child;
        testing_support::StartChild(child, role, args);
        // The events must keep running here: a child that sends waits for an answer from this very
        // process, and a blocking wait would leave it without one.
        EXPECT_TRUE(testing_support::PumpUntilFinished(child));
        return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    }

    // A member, so that it is in place before SetUp starts the engine and lasts until after
    // TearDown.
    testing_support::PrivateRuntimeFolder runtime;
    Sink sink;
    TXMsgWindow* window = nullptr;
};

TEST_F(SecondProcess, GetsFalseWhileTheFirstRunsAndTrueAfterTheFirstWasKilled) {
    QProcess first;
    testing_support::StartChild(first, "instance", {kTitle, "hold"});
    // A blocking wait will do for this child, as it asks nothing of this process. Its line also
    // proves that the lock is taken before the checks below.
    ASSERT_TRUE(first.waitForReadyRead(20000));
    EXPECT_EQ(first.readLine().trimmed(), "1");
    EXPECT_TRUE(host::InstanceLock::IsHeld(QStringLiteral("Local\\") + kTitle));
    EXPECT_EQ(run("instance", {kTitle}), "0");
    EXPECT_FALSE(XLoom::IsFirstAppInstance(kTitle));

    first.kill(); // SIGKILL: no clean-up runs
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_FALSE(host::InstanceLock::IsHeld(QStringLiteral("Local\\") + kTitle));
    // The child asks first and gives the lock back when it ends. The other way round, this process
    // would hold the lock and the child would get 0.
    EXPECT_EQ(run("instance", {kTitle}), "1");
    EXPECT_TRUE(XLoom::IsFirstAppInstance(kTitle));
}

TEST_F(SecondProcess, ATerminateRequestReachesOnTerminateAndIsAnsweredWith1) {
    EXPECT_EQ(run("message", {kTitle, "send", "activate", "2", "0"}), "1 1");
    EXPECT_EQ(sink.seen, QStringList{"terminate"});
}

TEST_F(SecondProcess, APostedOpenReachesTheApplicationEngineAndThenTheWindow) {
    // A post returns without waiting for the handlers, so the sink is checked only after pumping
    // until both entries are in.
    EXPECT_EQ(run("message", {kTitle, "post", "activate", "1", "7"}), "1 0");
    ASSERT_TRUE(testing_support::PumpUntil([&] { return sink.seen.size() >= 2; }));
    EXPECT_EQ(sink.seen, QStringList({"open 7", "window 1"}));
}

TEST_F(SecondProcess, CopyDataOfKind1RestoresTheMinimizedProgramAndForwardsItsText) {
    QWidget form;
    form.show();
    form.showMinimized();
    // Without this check a platform that never minimized the form would pass the test below for
    // nothing.
    ASSERT_TRUE(form.isMinimized());
    // The kind is the LPARAM, here 1, and the sink records it as "copydata 1"; the WPARAM of 0
    // does not show up there.
    EXPECT_EQ(run("message", {kTitle, "send", "copydata", "0", "1", "D:\\Fotos"}), "1 1");
    EXPECT_FALSE(form.isMinimized());
    EXPECT_EQ(sink.seen, QStringList{"copydata 1"});
    EXPECT_EQ(sink.copyText, "D:\\Fotos");
}

// Builds a 32-byte frame header: the 4-byte mark, mode and message of 4 bytes each, 16 zero bytes
// and the 4-byte length. The numbers are little-endian on every machine.
QByteArray header(uint32_t mode, uint32_t message, uint32_t length) {
    QByteArray h("KWM1");
    auto put32 = [&](uint32_t v) {
        char bytes[4];
        qToLittleEndian(v, bytes);
        h.append(bytes, 4);
    };
    put32(mode);
    put32(message);
    h.append(16, '\0');
    put32(length);
    return h;
}

struct RawCase {
    const char* name;
    QByteArray bytes;
    const char* expected;
};
// GoogleTest finds this by the argument's type and prints the case's name in place of a dump of
// its bytes.
void PrintTo(const RawCase& c, std::ostream* os) {
    *os << c.name;
}

class RawFrames : public SecondProcess, public ::testing::WithParamInterface<RawCase> {};

TEST_P(RawFrames, GarbageDropsTheConnectionAndNothingReachesTheWindow) {
    EXPECT_EQ(run("raw", {window->OwnWindow()->Channel()->SocketPath(),
                          QString::fromLatin1(GetParam().bytes.toHex())}),
              GetParam().expected);
    EXPECT_TRUE(sink.seen.isEmpty());
}

// Each broken frame is wrong in one way. The 40 bytes of garbage are longer than a header, so the
// server is not left waiting for more; the oversized length is even, so its size alone is at
// fault; the odd frame carries the 3 bytes it announces, so it is complete.
INSTANTIATE_TEST_SUITE_P(
    Channel, RawFrames,
    ::testing::Values(RawCase{"garbage", QByteArray(40, 'x'), "closed"},
                      RawCase{"oversized_frame", header(1, host::WM_COPYDATA, 64 * 1024 + 2),
                              "closed"},
                      RawCase{"odd_length", header(1, host::WM_COPYDATA, 3) + "abc", "closed"},
                      // A sound frame for a message the program does not know: answered 0.
                      RawCase{"unknown_message", header(1, 0x0010, 0), "00000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondProcess, APeerOfAnotherUserIsRefused) {
    // The check sees every peer as someone else.
    window->OwnWindow()->Channel()->SetPeerCheck([](const host::PeerCredentials& peer) {
        // The test cannot run as a second user, so it raises the peer's user id by one and lets
        // the real comparison refuse it.
        host::PeerCredentials other = peer;
        other.Uid = peer.Uid + 1;
        return host::IsOwnUserPeer(other);
    });
    // The same request gets "1 1" from a peer of the same user.
    EXPECT_EQ(run("message", {kTitle, "send", "activate", "2", "0"}), "0 0");
    EXPECT_TRUE(sink.seen.isEmpty());
}

} // namespace
