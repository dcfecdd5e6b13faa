#pragma once
// A temporary home for installer tests: HOME and the XDG folders point into it, the runtime
// folder is a private one; the registry store, the installer's path values and run state start
// fresh; the script classes are registered and the installer's English texts loaded; and message
// boxes are recorded and answered without a window.
#include "setup/engine/ui_engine.h"
#include "setup/script/script.h"
#include "tests/support/runtime_folder.h"

#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace XInstallTests {

struct ShownMessage {
    QString Text, Caption;
    int Icon = 0;
    XInstall::TXMessageButtons Buttons = XInstall::TXMessageButtons::OK;
};

class TemporaryHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Home followed by Relative.
    QString Path(const QString& relative) const { return home.filePath(relative); }
    QString HiveFile() const;
    // Every file, link and folder below the home (the registry folder's files included),
    // sorted, as paths from the home.
    QStringList Everything() const;

    // The messages shown so far; Answer decides each one's result (the default button, 1,
    // unless set).
    QList<ShownMessage> shown;
    std::function<int(const ShownMessage&)> answer;

    QTemporaryDir home;

private:
    QMap<QByteArray, QByteArray> saved_;
    std::unique_ptr<testing_support::PrivateRuntimeFolder> runtime_;
};

// A packaged installer: Program, zeros up to the next 4,096-byte boundary, Payload and the
// trailer that names its offset.
QByteArray PackagedInstaller(const QByteArray& program, const QByteArray& payload);

// Writes a file that carries a version as our program files do (an ELF note).
bool WriteVersionedFile(const QString& path, const std::array<uint32_t, 4>& version);

} // namespace XInstallTests
