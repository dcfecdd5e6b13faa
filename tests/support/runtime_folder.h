#pragma once
// The per-user runtime folder of a test: XDG_RUNTIME_DIR points at a private temporary folder
// while the object lives, so that locks and channels of parallel tests never meet.
#include <QByteArray>
#include <QTemporaryDir>

namespace testing_support {

class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder();
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// A blocking local-socket connection to Path with a receive time-out; -1 when it fails.
int ConnectLocalSocket(const QString& path, int timeoutSeconds);

} // namespace testing_support
