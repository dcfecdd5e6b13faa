#pragma once
// The cross-process channel between the program and the installer: a local socket named
// after a window caption (the program's title) in the per-user runtime folder. It carries
// the registered messages and WM_COPYDATA, posted or sent, with an int32 reply for a send.
// The server accepts only peers that pass its credential check (by default: our own user),
// drops a connection that sends garbage or an oversized frame, and ignores every message
// other than WM_COPYDATA and the registered messages this process knows.
#include "host/channel_frame.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QSocketNotifier;

namespace host {

struct PeerCredentials {
    int64_t Pid = 0;
    uint32_t Uid = 0;
    uint32_t Gid = 0;
};

using PeerCheck = std::function<bool(const PeerCredentials&)>;

// The default check: the peer runs as our own effective user.
bool IsOwnUserPeer(const PeerCredentials& peer);

// A message as it travels: its number in the calling process, its parameters, and the text
// of a WM_COPYDATA (registered messages carry no text).
struct ChannelMessage {
    uint32_t Msg = 0;
    uint64_t WParam = 0;
    int64_t LParam = 0;
    QString Text;
};

class ChannelServer : public QObject {
public:
    // Runs on the server's thread (its event loop) for every accepted message; the result
    // answers a send.
    using Handler = std::function<int32_t(ChannelMode mode, const ChannelMessage& message)>;

    explicit ChannelServer(Handler handler, QObject* parent = nullptr);
    ~ChannelServer() override;

    // Listens under Name in the first usable runtime folder. False when a live server
    // already listens under that name or no socket can be made.
    bool Listen(const QString& name);
    void Close();
    bool IsListening() const;
    QString SocketPath() const;
    void SetPeerCheck(PeerCheck check) { peerCheck_ = std::move(check); }

private:
    class Connection;
    void acceptConnections();
    void readFrom(Connection* connection);
    // The handler's result, or 0 for a message that is not accepted.
    int32_t dispatch(const ChannelFrame& frame);

    Handler handler_;
    PeerCheck peerCheck_ = IsOwnUserPeer;
    int listenFd_ = -1;
    QString path_;
    uint64_t socketInode_ = 0; // of the socket file this server made, removed on Close
    QSocketNotifier* acceptNotifier_ = nullptr;
};

// The client side, usable from any thread; it blocks for at most TimeoutMs per step.
// False when nobody listens under Name, the peer fails the credential check, the message
// cannot travel (a number that is neither WM_COPYDATA nor registered here), or no reply
// came in time.
bool ChannelSend(const QString& name, const ChannelMessage& message, int32_t& result, int timeoutMs,
                 const PeerCheck& check = IsOwnUserPeer);
bool ChannelPost(const QString& name, const ChannelMessage& message, int timeoutMs,
                 const PeerCheck& check = IsOwnUserPeer);

// The socket path that a server listening under Name would use in the first usable
// runtime folder (empty when there is none); for tools and tests.
QString ChannelSocketPath(const QString& name);

} // namespace host
