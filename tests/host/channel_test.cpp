// The channel within one process: a client thread talks to a server on the main thread.
// Registered messages travel by name, only known messages reach the handler, and a name is
// never taken from a live server. (The tests of the application object run the same
// channel across processes.)
#include "host/channel.h"
#include "host/registered_messages.h"
#include "tests/support/event_loop.h"
#include "tests/support/runtime_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace host;

namespace {

struct Received {
    ChannelMode mode;
    ChannelMessage message;
};

class Channel : public ::testing::Test {
protected:
    void SetUp() override {
        activate = RegisterWindowMessage(QStringLiteral("KWMActivateApplication"));
        server = std::make_unique<ChannelServer>([this](ChannelMode mode, const ChannelMessage& m) {
            received.push_back({mode, m});
            return int32_t(m.WParam * 10 + 1);
        });
        ASSERT_TRUE(server->Listen(name));
    }
    void TearDown() override { server.reset(); }
    // Runs Client on a thread while the main thread serves the channel.
    template <typename F> void withClient(F client) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            client();
            done = true;
        });
        testing_support::PumpUntil([&] { return done.load(); }, 10000);
        t.join();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    testing_support::PrivateRuntimeFolder runtime;
    const QString name = QStringLiteral("Velmora Corvello");
    uint32_t activate = 0;
    std::unique_ptr<ChannelServer> server;
    std::vector<Received> received;
};

TEST_F(Channel, ARegisteredMessageIsSentByNameAndAnswered) {
    int32_t reply = 0;
    bool sent = false, posted = false;
    withClient([&] {
        sent = ChannelSend(name, {activate, 2, 0, {}}, reply, 5000);
        posted = ChannelPost(name, {activate, 1, -7, {}}, 5000);
    });
    ASSERT_TRUE(sent);
    EXPECT_EQ(reply, 21);
    EXPECT_TRUE(posted);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].mode, ChannelMode::Send);
    EXPECT_EQ(received[0].message.Msg, activate);
    EXPECT_EQ(received[1].mode, ChannelMode::Post);
    EXPECT_EQ(received[1].message.LParam, -7);
}

TEST_F(Channel, CopyDataCarriesItsText) {
    int32_t reply = 0;
    withClient([&] {
        ChannelSend(name, {WM_COPYDATA, 5, 1, QStringLiteral("D:\\Bilder")}, reply, 5000);
    });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message.Text, QStringLiteral("D:\\Bilder"));
    EXPECT_EQ(received[0].message.LParam, 1);
    EXPECT_EQ(reply, 51);
}

TEST_F(Channel, MessagesThatCannotTravelAreRefusedByTheClient) {
    bool plain = true, unregistered = true;
    int32_t reply = 0;
    withClient([&] {
        plain = ChannelSend(name, {0x0010, 0, 0, {}}, reply, 5000);        // WM_CLOSE
        unregistered = ChannelSend(name, {0xFFFE, 0, 0, {}}, reply, 5000); // no name here
    });
    EXPECT_FALSE(plain);
    EXPECT_FALSE(unregistered);
    EXPECT_TRUE(received.empty());
}

TEST_F(Channel, UnknownMessagesAreIgnoredAndASendIsAnsweredWithZero) {
    // Written by hand: a name this process never registered, and a plain message number.
    QByteArray bytes;
    ChannelFrame frame;
    frame.Mode = ChannelMode::Send;
    frame.Message = 0xC123;
    frame.Payload = QStringLiteral("SomeoneElsesMessage");
    bytes += EncodeChannelFrame(frame);
    frame.Message = 0x0010;
    frame.Payload.clear();
    bytes += EncodeChannelFrame(frame);
    QByteArray replies;
    withClient([&] {
        const int fd = testing_support::ConnectLocalSocket(server->SocketPath(), 5);
        if (fd >= 0 &&
            ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size()) {
            char reply[8];
            qsizetype got = 0;
            while (got < 8) {
                const ssize_t n = ::recv(fd, reply + got, size_t(8 - got), 0);
                if (n <= 0)
                    break;
                got += n;
            }
            replies = QByteArray(reply, int(got));
        }
        ::close(fd);
    });
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(replies, QByteArray(8, '\0'));
}

TEST_F(Channel, ANameHeldByALiveServerIsNeverTakenOverButAStaleSocketIs) {
    ChannelServer second([](ChannelMode, const ChannelMessage&) { return 0; });
    EXPECT_FALSE(second.Listen(name));
    const QString path = server->SocketPath();
    server->Close();
    // A socket file that nobody listens on, as a killed program leaves it, is replaced.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(second.Listen(name));
    EXPECT_EQ(second.SocketPath(), path);
    EXPECT_EQ(QFile::permissions(QFileInfo(path).path()) & 0x0077, 0);
}

} // namespace
