#include "host/channel.h"

#include "host/registered_messages.h"
#include "host/runtime_folder.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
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
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof(cred))
        return false;
    peer.Pid = cred.pid;
    peer.Uid = cred.uid;
    peer.Gid = cred.gid;
    return true;
}

// A connected client socket that passed the check, or -1.
int connectTo(const QString& path, int timeoutMs, const PeerCheck& check) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    PeerCredentials peer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !readPeer(fd, peer) || !check || !check(peer)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connectByName(const QString& name, int timeoutMs, const PeerCheck& check) {
    for (const QString& folder : RuntimeFolderCandidates())
        if (const int fd = connectTo(socketPathIn(folder, name), timeoutMs, check); fd >= 0)
            return fd;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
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
    if (ok && result) {
        char reply[4];
        ok = readAll(fd, reply, sizeof(reply));
        if (ok)
            *result = qFromLittleEndian<int32_t>(reply);
    }
    ::close(fd);
    return ok;
}

// One accepted connection: its socket and the frames read so far.
class Connection : public QObject {
public:
    Connection(QLocalSocket* socket, QObject* parent) : QObject(parent), socket(socket) {
        socket->setParent(this);
    }
    QLocalSocket* socket;
    ChannelFrameReader reader;
};

} // namespace

bool IsOwnUserPeer(const PeerCredentials& peer) {
    return peer.Uid == ::geteuid();
}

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
        struct stat st {};
        if (::lstat(encoded.constData(), &st) == 0) {
            // A socket that still answers belongs to a live server: never take it over.
            if (const int fd = connectTo(path, 1000, IsOwnUserPeer); fd >= 0) {
                ::close(fd);
                return false;
            }
            if (!S_ISSOCK(st.st_mode) || ::unlink(encoded.constData()) != 0)
                continue;
        }
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(path)) {
            server_ = server;
            connect(server_, &QLocalServer::newConnection, this, &ChannelServer::acceptConnections);
            return true;
        }
        delete server;
    }
    return false;
}

void ChannelServer::Close() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
}

bool ChannelServer::IsListening() const {
    return server_ && server_->isListening();
}

QString ChannelServer::SocketPath() const {
    return server_ ? server_->fullServerName() : QString();
}

void ChannelServer::acceptConnections() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        PeerCredentials peer;
        if (!readPeer(int(socket->socketDescriptor()), peer) || !peerCheck_ || !peerCheck_(peer)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new Connection(socket, this);
        connect(socket, &QLocalSocket::readyRead, connection, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void ChannelServer::readFrom(QLocalSocket* socket) {
    QPointer<Connection> connection = static_cast<Connection*>(socket->parent());
    char chunk[16 * 1024];
    while (connection && socket->bytesAvailable() > 0) {
        const qint64 n = socket->read(chunk, sizeof(chunk));
        if (n <= 0)
            return;
        connection->reader.Append(chunk, n);
        ChannelFrame frame;
        for (;;) {
            const auto result = connection->reader.Next(frame);
            if (result == ChannelFrameReader::Result::NeedMore)
                break;
            if (result == ChannelFrameReader::Result::Garbage) {
                socket->abort();
                connection->deleteLater();
                return;
            }
            dispatch(socket, frame);
            // The handler may run an event loop in which the peer went away.
            if (!connection)
                return;
        }
    }
}

void ChannelServer::dispatch(QLocalSocket* socket, const ChannelFrame& frame) {
    QPointer<QLocalSocket> alive(socket);
    ChannelMessage message;
    message.WParam = frame.WParam;
    message.LParam = frame.LParam;
    if (frame.Message >= kFirstRegisteredMessage && frame.Message <= kLastRegisteredMessage)
        message.Msg = FindRegisteredMessage(frame.Payload);
    else if (frame.Message == WM_COPYDATA) {
        message.Msg = WM_COPYDATA;
        message.Text = frame.Payload;
    }
    int32_t result = 0;
    if (message.Msg != 0 && handler_) {
        try {
            result = handler_(frame.Mode, message);
        } catch (...) {
            qWarning("A channel message raised in its handler");
            result = 0;
        }
    }
    if (frame.Mode == ChannelMode::Send && alive) {
        char reply[4];
        qToLittleEndian(result, reply);
        alive->write(reply, sizeof(reply));
        alive->flush();
    }
}

bool ChannelSend(const QString& name, const ChannelMessage& message, int32_t& result, int timeoutMs,
                 const PeerCheck& check) {
    result = 0;
    return transmit(name, message, ChannelMode::Send, &result, timeoutMs, check);
}

bool ChannelPost(const QString& name, const ChannelMessage& message, int timeoutMs,
                 const PeerCheck& check) {
    return transmit(name, message, ChannelMode::Post, nullptr, timeoutMs, check);
}

QString ChannelSocketPath(const QString& name) {
    for (const QString& folder : RuntimeFolderCandidates())
        if (PrepareRuntimeFolder(folder))
            return socketPathIn(folder, name);
    return QString();
}

} // namespace host
