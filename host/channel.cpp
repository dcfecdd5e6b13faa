/*
 * Carries window messages between processes over Unix stream sockets. On the client side, transmit
 * builds a frame, tries the runtime folders until a peer passes the check, writes the frame and,
 * for a send, waits for the four reply bytes. On the server side, Listen binds a socket file and
 * its notifier leads to acceptConnections, which makes a Connection child for each admitted peer;
 * readFrom feeds that connection's reader and gives whole frames to dispatch, which calls the
 * handler. The server's sockets never block its event loop, while client calls block under socket
 * timeouts.
 */
#include "host/channel.h"

#include "host/registered_messages.h"
#include "host/runtime_folder.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace host {

namespace {

const QString kSuffix = QStringLiteral(".channel");

QString socketPathIn(const QString& folder, const QString& name) {
    return folder + u'/' + RuntimeFileName(name, kSuffix);
}

bool readPeer(int fd, PeerCredentials& peer) {
    struct ucred cred {};
    socklen_t size = sizeof(cred);
    // The kernel recorded these credentials, so they do not depend on anything the peer writes
    // into the stream.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof(cred))
        return false;
    peer.Pid = cred.pid;
    peer.Uid = cred.uid;
    peer.Gid = cred.gid;
    return true;
}

// The address of Path; False when the path does not fit.
bool addressOf(const QString& path, sockaddr_un& address) {
    const QByteArray encoded = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating zero, so one byte must stay free: with Linux's
    // 108-byte sun_path, 107 bytes fit and 108 do not.
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// A connected client socket that passed the check, or -1.
int connectTo(const QString& path, int timeoutMs, const PeerCheck& check) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Whole seconds and the rest in microseconds: 2500 ms gives 2 s and 500000 us. Set before
    // connect, because on Linux the send timeout also limits a connect that waits for room in the
    // server's backlog.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    PeerCredentials peer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !readPeer(fd, peer) || !check || !check(peer)) {
        ::close(fd);
        // An empty check function refuses the peer too. This happens before the caller gets the
        // descriptor, so no frame byte reaches a refused peer.
        return -1;
    }
    return fd;
}

int connectByName(const QString& name, int timeoutMs, const PeerCheck& check) {
    // A folder without a server, or with one that fails the check, only moves the search on to the
    // next candidate.
    for (const QString& folder : RuntimeFolderCandidates())
        if (const int fd = connectTo(socketPathIn(folder, name), timeoutMs, check); fd >= 0)
            return fd;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The kernel may take only part of the bytes, so the loop goes on from the count done so
        // far. MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t n =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool readAll(int fd, char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::recv(fd, out + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed before all bytes came; an expired receive timeout shows as a
        // negative result with EAGAIN. Both fail the whole read.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The frame for Message, or False when it cannot travel.
bool frameFor(const ChannelMessage& message, ChannelMode mode, ChannelFrame& frame) {
    frame.Mode = mode;
    frame.Message = message.Msg;
    frame.WParam = message.WParam;
    frame.LParam = message.LParam;
    if (message.Msg >= kFirstRegisteredMessage && message.Msg <= kLastRegisteredMessage)
        frame.Payload = RegisteredMessageName(message.Msg);
    else if (message.Msg == WM_COPYDATA)
        frame.Payload = message.Text;
    else
        return false;
    // A registered message with an empty name is refused, as the name is all the receiver has to
    // find its own number. An empty WM_COPYDATA text is a valid payload.
    return !frame.Payload.isEmpty() || message.Msg == WM_COPYDATA;
}

bool transmit(const QString& name, const ChannelMessage& message, ChannelMode mode, int32_t* result,
              int timeoutMs, const PeerCheck& check) {
    ChannelFrame frame;
    if (!frameFor(message, mode, frame))
        return false;
    const int fd = connectByName(name, timeoutMs, check);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, EncodeChannelFrame(frame));
    // A post passes no result pointer and is finished once its bytes are written; only a send
    // waits for an answer.
    if (ok && result) {
        char reply[4];
        ok = readAll(fd, reply, sizeof(reply));
        if (ok)
            *result = qFromLittleEndian<int32_t>(reply);
    }
    ::close(fd);
    return ok;
}

} // namespace

bool IsOwnUserPeer(const PeerCredentials& peer) {
    return peer.Uid == ::geteuid();
}

// One accepted connection: its socket, its notifier and the frames read so far.
class ChannelServer::Connection : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd(fd), notifier(fd, QSocketNotifier::Read, this) {}
    ~Connection() override { ::close(fd); }
    const int fd;
    QSocketNotifier notifier;
    ChannelFrameReader reader;

    // The peer sees the end at once; the object goes when the event loop comes round.
    void drop() {
        // The end of the stream keeps a socket readable, so an enabled notifier would go on firing
        // until the object is deleted. Deletion is deferred because drop also runs inside a slot
        // of this very notifier.
        notifier.setEnabled(false);
        ::shutdown(fd, SHUT_RDWR);
        deleteLater();
    }
};

ChannelServer::ChannelServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

ChannelServer::~ChannelServer() {
    Close();
}

bool ChannelServer::Listen(const QString& name) {
    Close();
    for (const QString& folder : RuntimeFolderCandidates()) {
        if (!PrepareRuntimeFolder(folder))
            continue;
        const QString path = socketPathIn(folder, name);
        const QByteArray encoded = QFile::encodeName(path);
        sockaddr_un address;
        if (!addressOf(path, address))
            continue;
        struct stat st {};
        if (::lstat(encoded.constData(), &st) == 0) {
            // A socket that still answers belongs to a live server: never take it over.
            if (const int fd = connectTo(path, 1000, IsOwnUserPeer); fd >= 0) {
                ::close(fd);
                return false;
            }
            // A socket file nobody answers on would make bind fail, so it is removed first.
            // Anything that is not a socket stays untouched, and the next folder is tried.
            if (!S_ISSOCK(st.st_mode) || ::unlink(encoded.constData()) != 0)
                continue;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        // The mode is set between bind and listen: until listen succeeds, connects are refused, so
        // no client gets in under the wider mode bind may have given. The last lstat fetches the
        // inode that Close compares.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::chmod(encoded.constData(), 0600) != 0 || ::listen(fd, 16) != 0 ||
            ::lstat(encoded.constData(), &st) != 0) {
            ::close(fd);
            continue;
        }
        listenFd_ = fd;
        path_ = path;
        socketInode_ = st.st_ino;
        acceptNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(acceptNotifier_, &QSocketNotifier::activated, this,
                [this] { acceptConnections(); });
        return true;
    }
    return false;
}

void ChannelServer::Close() {
    // Makes a repeated call harmless; Listen and the destructor both call Close without asking
    // whether the server listens.
    if (listenFd_ < 0)
        return;
    // The notifier goes before its descriptor is closed, so that Qt never watches a closed number
    // or one the system has given out again.
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    // The name is freed only when the file is still the socket this server made.
    const QByteArray encoded = QFile::encodeName(path_);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) == 0 && st.st_ino == socketInode_)
        ::unlink(encoded.constData());
    path_.clear();
    // Walking the child list is possible because drop only schedules deletion and so does not
    // change the list.
    for (QObject* child : children())
        if (auto* connection = dynamic_cast<Connection*>(child))
            connection->drop();
}

bool ChannelServer::IsListening() const {
    return listenFd_ >= 0;
}

QString ChannelServer::SocketPath() const {
    return path_;
}

// One activation can stand for several waiting clients, so this accepts until the non-blocking
// socket has none left.
void ChannelServer::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // An interrupted call or a client that gave up while waiting says nothing about the
            // others in the queue.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: nothing more waits
        }
        PeerCredentials peer;
        // The check runs before a Connection exists, so nothing is read from a refused peer. An
        // empty check admits nobody, and a check set later does not touch connections already
        // admitted.
        if (!readPeer(fd, peer) || !peerCheck_ || !peerCheck_(peer)) {
            ::close(fd);
            continue;
        }
        auto* connection = new Connection(fd, this);
        // With the connection as context object, Qt drops this link when the connection is freed,
        // so the captured pointer is not used after that.
        connect(&connection->notifier, &QSocketNotifier::activated, connection,
                [this, connection] { readFrom(connection); });
    }
}

void ChannelServer::readFrom(Connection* connection) {
    // The handler called below may free the server or let the connection be deleted in a nested
    // event loop; these pointers turn null then.
    const QPointer<ChannelServer> self(this);
    const QPointer<Connection> alive(connection);
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(connection->fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            connection->drop(); // the peer has gone, or the socket failed
            return;
        }
        connection->reader.Append(chunk, n);
        ChannelFrame frame;
        // A chunk may end inside a frame or hold several: the reader keeps the rest, and each
        // whole frame is handled before more is received.
        for (;;) {
            const auto result = connection->reader.Next(frame);
            if (result == ChannelFrameReader::Result::NeedMore)
                break;
            if (result == ChannelFrameReader::Result::Garbage) {
                connection->drop();
                return;
            }
            // One message at a time per connection, also when its handler runs an event loop.
            connection->notifier.setEnabled(false);
            const int32_t reply = dispatch(frame);
            // Must come before any other use of members or the connection, since both may be gone
            // after the handler.
            if (!self || !alive)
                return;
            connection->notifier.setEnabled(true);
            if (frame.Mode == ChannelMode::Send) {
                char bytes[4];
                qToLittleEndian(reply, bytes);
                // MSG_DONTWAIT keeps a client that does not read its replies from stalling the
                // server's thread. A partly written reply would shift all later ones, so anything
                // but four bytes ends the connection.
                if (::send(connection->fd, bytes, sizeof(bytes), MSG_NOSIGNAL | MSG_DONTWAIT) !=
                    ssize_t(sizeof(bytes))) {
                    connection->drop();
                    return;
                }
            }
        }
    }
}

int32_t ChannelServer::dispatch(const ChannelFrame& frame) {
    ChannelMessage message;
    message.WParam = frame.WParam;
    message.LParam = frame.LParam;
    if (frame.Message >= kFirstRegisteredMessage && frame.Message <= kLastRegisteredMessage) {
        message.Msg = FindRegisteredMessage(frame.Payload);
    } else if (frame.Message == WM_COPYDATA) {
        message.Msg = WM_COPYDATA;
        message.Text = frame.Payload;
    }
    // Msg stays 0 for a number of neither kind. The frame is then ignored, but a send still gets
    // its 0 and need not wait for its timeout.
    if (message.Msg == 0 || !handler_)
        return 0;
    // A copy: the handler may free this server.
    const Handler handler = handler_;
    // Exceptions must not travel through Qt's event dispatch, so a raising handler counts as a
    // result of 0.
    try {
        return handler(frame.Mode, message);
    } catch (...) {
        qWarning("A channel message raised in its handler");
        return 0;
    }
}

bool ChannelSend(const QString& name, const ChannelMessage& message, int32_t& result, int timeoutMs,
                 const PeerCheck& check) {
    // Gives the caller a defined value on failure; only the return value tells a real reply of 0
    // from none.
    result = 0;
    return transmit(name, message, ChannelMode::Send, &result, timeoutMs, check);
}

bool ChannelPost(const QString& name, const ChannelMessage& message, int timeoutMs,
                 const PeerCheck& check) {
    // True means that the frame was written to the socket, not that the handler has run or
    // accepted it.
    return transmit(name, message, ChannelMode::Post, nullptr, timeoutMs, check);
}

QString ChannelSocketPath(const QString& name) {
    // Same order and folder test as Listen, which can still end up in a later folder when the
    // socket cannot be made in this one.
    for (const QString& folder : RuntimeFolderCandidates())
        if (PrepareRuntimeFolder(folder))
            return socketPathIn(folder, name);
    return QString();
}

} // namespace host
