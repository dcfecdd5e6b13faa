#pragma once
// A temporary home for installer tests: HOME and the XDG folders point into it, the runtime
// folder is a private one; the registry store, the installer's path values and run state start
// fresh; the script classes are registered and the installer's English texts loaded; and message
// boxes are recorded and answered without a window.
#include "setup/engine/ui_engine.h"
#include "setup/script/file_items.h"
#include "setup/script/script.h"
#include "tests/support/runtime_folder.h"

#include "host/owned.h"

#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace XInstall {
class TXInstallEngine;
}

namespace XInstallTests {

struct ShownMessage {
    QString Text, Caption;
    int Icon = 0;
    XInstall::TXMessageButtons Buttons = XInstall::TXMessageButtons::OK;
};

// The installer as its programs start it, in this process: its path values and run state
// fresh, the script classes registered and its English texts loaded. False when the texts
// could not be loaded.
bool PrepareInstaller();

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
    // A home as a user has it before anything is installed: the registry store holds only a
    // value of someone else's.
    void StoreSomeoneElsesValue();
    // Everything, then the registry store's text: what an uninstallation must leave as the
    // installation found it.
    std::string HomeAndStore() const;

    // The messages shown so far; Answer decides each one's result (the default button, 1,
    // unless set).
    QList<ShownMessage> shown;
    std::function<int(const ShownMessage&)> answer;

    QTemporaryDir home;

private:
    QMap<QByteArray, QByteArray> saved_;
    std::unique_ptr<testing_support::PrivateRuntimeFolder> runtime_;
};

// A folder made for a test in /var/tmp, where some systems put homes (/var/home/u), holding
// the folders of a home: home2/u/Programs. Not valid where /var/tmp can hold none.
class HomeUnderVar {
public:
    HomeUnderVar();
    bool IsValid() const { return valid_; }
    // The folder itself, and the home in it.
    QString Folder() const { return var_.path(); }
    QString Home() const { return var_.path() + QStringLiteral("/home2/u"); }

private:
    QTemporaryDir var_;
    bool valid_ = false;
};

// A new item of class T at the end of Script's items.
template <typename T> T* AddItem(XInstall::TXInstall& script) {
    auto* item = host::Construct<T>();
    script.Items().Add(item);
    return item;
}

// The same, recording its undo in the log, as a vendor's file items do.
template <typename T> T* AddLoggedItem(XInstall::TXInstall& script) {
    auto* item = AddItem<T>(script);
    item->SaveUndo = true;
    item->Section = XInstall::isFile;
    return item;
}
// A logged file item that writes Bytes to Name.
XInstall::TXUIFileItem* AddLoggedFile(XInstall::TXInstall& script, const QString& name,
                                      const QByteArray& bytes);
// The script's application as a vendor writes it: Title in its own folder, with its
// uninstaller UIExe and its uninstall log "<install>corvel.xui", which its entry names.
XInstall::TXUIAppItem* AddLoggedApp(XInstall::TXInstall& script, const QString& title,
                                    const QString& uiExe);

// A German language container made for the installer (or, with another AppID, for another
// program); it names itself "Deutsch" and holds one text, "Installation" for "ycuczlxbovcc".
QByteArray GermanInstallerLanguage(quint32 appID);

// A packaged installer: Program, zeros up to the next 4,096-byte boundary, Payload and the
// trailer that names its offset.
QByteArray PackagedInstaller(const QByteArray& program, const QByteArray& payload);

// Writes a file that carries a version as our program files do (an ELF note).
bool WriteVersionedFile(const QString& path, const std::array<uint32_t, 4>& version);

// Runs the installer of Corvello as it is built (kwsetup-corvello) in this process, as its
// wizard's Install page does; Before comes just before the installation. The engine's result.
bool InstallCorvello(const std::function<void(XInstall::TXInstallEngine&)>& before = {});

// How a program ended: its exit status (-1 when it crashed or did not end in time) and what
// it wrote to standard error.
struct ProgramRun {
    int Code = -1;
    QString Errors;
};
// Runs Program with Args on Qt's offscreen platform in the environment as it is now (the
// test's home); it must end within Seconds.
ProgramRun RunOffscreen(const QString& program, const QStringList& args, int seconds = 30);

} // namespace XInstallTests
