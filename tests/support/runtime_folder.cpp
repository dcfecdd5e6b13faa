/*
 * Swaps XDG_RUNTIME_DIR for a temporary folder and puts it back, and opens client connections to
 * local sockets.
 */
#include "tests/support/runtime_folder.h"

#include <QFile>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

PrivateRuntimeFolder::PrivateRuntimeFolder() : saved_(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    // Null means the variable was not set before; one set to nothing is put back as empty.
    if (saved_.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved_);
}

int ConnectLocalSocket(const QString& path, int timeoutSeconds) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the path must keep a terminating zero from the zeroed
    // address: of 108 bytes, 107 can be used.
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval timeout{timeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace testing_support
