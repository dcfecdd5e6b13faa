// The installer as a user runs it, under a real X server with real keys: kwsetup finds the
// payload after its own image and opens its wizard; the installer of Corvello installs the
// program and its menu entry into a fresh home through the wizard's pages, and kwuninstall
// then leaves the home and the registry store as they were. Skips when no X server can be
// started.
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xfiler.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "tests/appframe/xvfb_harness.h"
#include "tests/setup/setup_home.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_files.h"

#include "host/instance_lock.h"
#include "host/owned.h"
#include "host/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The single-instance lock of the running program.
const QString kProgramLock = QStringLiteral("Local\\Velmora Corvello");

// A test home with an X server and a window manager; the programs started here show their
// windows there and keep their files in the home.
class InstallerOnX : public XInstallTests::TemporaryHome {
protected:
    void SetUp() override {
        XInstallTests::TemporaryHome::SetUp();
        display_ = server_.Start();
        if (display_.isEmpty())
            GTEST_SKIP() << "no X server (Xvfb, openbox and xdotool come with scripts/setup)";
        ASSERT_TRUE(QDir().mkpath(work.filePath(S("tmp"))));
        savedDisplay_ = qgetenv("DISPLAY");
        qputenv("DISPLAY", display_.toLatin1());
    }
    void TearDown() override {
        if (!display_.isEmpty()) {
            if (savedDisplay_.isNull())
                qunsetenv("DISPLAY");
            else
                qputenv("DISPLAY", savedDisplay_);
        }
        XInstallTests::TemporaryHome::TearDown();
    }

public:
    // kwsetup with Payload after its image, in a folder outside the home.
    QString Packaged(TXInstallPayload* payload) {
        const QString file = work.filePath(S("payload.bin"));
        const QString setup = work.filePath(S("kwsetup"));
        EXPECT_TRUE(SaveFilerToFile(file, TXInstallFiler::StaticClass(), payload));
        EXPECT_TRUE(
            WriteWholeFile(setup, XInstallTests::PackagedInstaller(ReadWholeFile(S(KWSETUP_PATH)),
                                                                   ReadWholeFile(file))));
        EXPECT_TRUE(QFile::setPermissions(setup, QFile::ReadOwner | QFile::ExeOwner));
        return setup;
    }
    // Starts Program with Args on the X server, with the temporary folder in Work.
    void Start(QProcess& process, const QString& program, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("QT_QPA_PLATFORM"), S("xcb"));
        env.insert(S("DISPLAY"), display_);
        env.insert(S("TMPDIR"), work.filePath(S("tmp")));
        process.setProcessEnvironment(env);
        process.start(program, args);
        ASSERT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    }
    // The shown window whose whole name is Name, once it is there (at most 60 s); empty
    // when none came.
    static QString WaitForWindow(const QString& name) {
        QString window;
        PumpUntil(
            [&] {
                QProcess search;
                search.start(S("xdotool"),
                             {S("search"), S("--onlyvisible"), S("--name"), u'^' + name + u'$'});
                search.waitForFinished(5000);
                window = QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0);
                return !window.isEmpty();
            },
            60000);
        return window;
    }
    // Brings Window to the front and presses Keys (xdotool key names) one after the other.
    static bool Press(const QString& window, const QStringList& keys) {
        if (!ui_testing::Xdotool({S("windowactivate"), S("--sync"), window}))
            return false;
        for (const QString& key : keys)
            if (!ui_testing::Xdotool({S("key"), key}))
                return false;
        return true;
    }

    // The installer, what the programs it starts write, and the temporary folder.
    QTemporaryDir work;

private:
    ui_testing::XServer server_;
    QString display_;
    QByteArray savedDisplay_;
};

TEST_F(InstallerOnX, TheInstallerFindsThePayloadAfterItsOwnImageAndLeavingInstallsNothing) {
    // The installer as it is built, far larger than a fixed offset would allow for: a payload
    // it could not find would show the load-failure message in place of the wizard.
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    payload->PayloadScript()->Title = S("Packaged");
    QProcess installer;
    Start(installer, Packaged(payload.get()), {});

    const QString wizard = WaitForWindow(S("Setup"));
    ASSERT_FALSE(wizard.isEmpty()) << installer.readAllStandardError().constData();
    ASSERT_TRUE(Press(wizard, {S("Escape")}));
    // Leaving is asked; Exit Setup is the second button.
    const QString question = WaitForWindow(S("Exit Setup"));
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(Press(question, {S("Tab"), S("space")}));
    ASSERT_TRUE(PumpUntilFinished(installer, 30000));
    EXPECT_EQ(installer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(installer.exitCode(), 1);
}

TEST_F(InstallerOnX, CorvelloIsInstalledThroughTheWizardAndUninstalledWithNothingLeft) {
    // A fresh home as a desktop has it: its standard folders and the registry store.
    for (const char* standard : {"Desktop", "Documents", "Music", "Pictures"})
        ASSERT_TRUE(QDir().mkpath(Path(S(standard))));
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();

    QProcess installer;
    Start(installer, S(KWSETUP_CORVELLO_PATH), {});
    const QString wizard = WaitForWindow(S("Setup"));
    ASSERT_FALSE(wizard.isEmpty()) << installer.readAllStandardError().constData();
    // Welcome, the folder offered, the summary, then Install.
    ASSERT_TRUE(Press(wizard, {S("Return"), S("Return"), S("Return")}));
    const QString folder = Path(S("Programs/Corvello/"));
    const QString entry = Path(S(".local/share/applications/Corvello.desktop"));
    ASSERT_TRUE(PumpUntil([&] { return QFileInfo::exists(folder + S("Corvello.xui")); }, 60000))
        << Everything().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(folder + S("qvscan")).isExecutable());
    EXPECT_TRUE(QFileInfo(folder + S("kwuninstall")).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(folder + S("lang/en.lng")));
    const QString entryText = QString::fromUtf8(ReadWholeFile(entry));
    EXPECT_TRUE(entryText.contains(S("\nName=Corvello\n"))) << entryText.toStdString();
    const QString exec = entryText.section(S("\nExec="), 1).section(u'\n', 0, 0);
    EXPECT_EQ(exec, folder + S("corvel"));
    // The entry shows the program's icon, a file of the installation's own folder.
    const QString icon = folder + S("corvel.png");
    EXPECT_EQ(entryText.section(S("\nIcon="), 1).section(u'\n', 0, 0), icon);
    EXPECT_FALSE(QImage(icon).isNull());

    // Finish: the wizard ends as installed and starts the program, whose wizard Escape leaves.
    ASSERT_TRUE(Press(wizard, {S("Return")}));
    ASSERT_TRUE(PumpUntilFinished(installer, 30000));
    EXPECT_EQ(installer.exitCode(), 0) << installer.readAllStandardError().constData();
    const QString launched = WaitForWindow(S("Velmora Corvello"));
    ASSERT_FALSE(launched.isEmpty());
    ASSERT_TRUE(Press(launched, {S("Escape")}));
    ASSERT_TRUE(PumpUntil([&] { return !host::InstanceLock::IsHeld(kProgramLock); }, 30000));

    // The menu entry's command starts the installed program, which keeps the file types of
    // its wizard in its settings.
    QProcess program;
    const QStringList execWords = QProcess::splitCommand(exec);
    ASSERT_FALSE(execWords.isEmpty());
    Start(program, execWords[0], execWords.mid(1));
    const QString window = WaitForWindow(S("Velmora Corvello"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().constData();
    ASSERT_TRUE(Press(window, {S("Escape")}));
    ASSERT_TRUE(PumpUntilFinished(program, 30000));
    EXPECT_EQ(program.exitCode(), 0);
    host::Registry::ResetHives();
    EXPECT_FALSE(RegSubKeyNames(kHKeyCurrentUser, S("Software\\Velmora\\KVT7")).isEmpty());

    // The list of installed programs names the uninstaller and its log.
    const QString command = ReadRegString(
        kHKeyCurrentUser, QLatin1String(kUninstallKey) + S("\\Corvello"), S("UninstallString"));
    const QStringList words = QProcess::splitCommand(command);
    ASSERT_EQ(words.size(), 2) << command.toStdString();
    EXPECT_EQ(words[0], folder + S("kwuninstall"));
    QProcess uninstaller;
    Start(uninstaller, words[0], words.mid(1));
    ASSERT_TRUE(PumpUntilFinished(uninstaller, 60000));
    EXPECT_EQ(uninstaller.exitCode(), 0) << uninstaller.readAllStandardError().constData();
    host::Registry::ResetHives();

    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_EQ(HomeAndStore(), before);
}

TEST_F(InstallerOnX, TheDemoRunsFromAPrivateFolderAndLeavesNothing) {
    // The program of the demo is this test binary in the role that writes its working folder
    // and arguments to the file named first.
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    TXInstall& script = *payload->PayloadScript();
    script.Title = S("Corvel");
    script.optAppDemo = true;
    script.DefaultFolderName = S("<wpf>Corvel");
    script.DefaultFolderExt = S("Corvel");
    auto* app = static_cast<TXUIAppItem*>(script.AppItems()->Add());
    app->Title = S("Corvel");
    app->Folder = S("<install>");
    app->Launch = QCoreApplication::applicationFilePath();
    const QString seen = work.filePath(S("seen.txt"));
    app->LaunchParams = u'"' + seen + S("\" <install>");
    const TXUIConditions both = ConditionBit(cdAlways) | ConditionBit(cdDemo);
    auto* folder = XInstallTests::AddItem<TXUIFolderItem>(script);
    folder->FolderName = S("<install>");
    folder->Condition = both;
    auto* readme = XInstallTests::AddItem<TXUITextFileItem>(script);
    readme->FileName = S("<install>readme.txt");
    readme->ContentText = S("Read me");
    readme->Condition = both;
    const QString setup = Packaged(payload.get());
    const std::string before = HomeAndStore();

    qputenv("CORVELLO_TEST_CHILD_ROLE", "demo_program");
    QProcess installer;
    Start(installer, setup, {});
    qunsetenv("CORVELLO_TEST_CHILD_ROLE");
    // The start dialog: Run in DEMO Mode is the second button.
    const QString start = WaitForWindow(S("Corvel"));
    ASSERT_FALSE(start.isEmpty()) << installer.readAllStandardError().constData();
    ASSERT_TRUE(Press(start, {S("Tab"), S("space")}));
    ASSERT_TRUE(PumpUntil([&] { return QFileInfo::exists(seen); }, 60000));
    // Asked to install after the demo: No thanks is the second button.
    const QString question = WaitForWindow(S("Corvel"));
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(Press(question, {S("Tab"), S("space")}));
    ASSERT_TRUE(PumpUntilFinished(installer, 30000));
    EXPECT_EQ(installer.exitCode(), 0) << installer.readAllStandardError().constData();

    const QStringList words = QString::fromUtf8(ReadWholeFile(seen)).split(u'|');
    ASSERT_EQ(words.size(), 4);
    const QString demoFolder = words[0] + u'/';
    EXPECT_TRUE(demoFolder.startsWith(work.filePath(S("tmp/kwsetup-demo-"))));
    EXPECT_TRUE(demoFolder.endsWith(S("/Corvel/")));
    EXPECT_EQ(words.mid(1), (QStringList{S("/demo"), seen, demoFolder}));
    EXPECT_TRUE(QDir(work.filePath(S("tmp"))).isEmpty());
    EXPECT_EQ(HomeAndStore(), before);
}

} // namespace
