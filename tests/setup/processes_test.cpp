// The installer's process, window-message, shell and file routines.
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"
#include "setup/base/xwin_utils.h"

#include "host/channel.h"
#include "host/instance_lock.h"
#include "host/registered_messages.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;

namespace {

// Exercises the installer's routines for running programs, shortcuts and files against real
// processes and temporary folders. Child roles let this test program start itself again as another
// program: one holds a lock and answers messages, the other writes down how it was called. The
// parent waits for the first child's "ready" line before it looks for the lock or sends messages.
// The shortcut and file tests build their own folders and compare what is on disk afterwards.
const QString kTitle = QStringLiteral("Corvel Test Program");

// Holds the program's instance lock and answers on its channel like the program's utility
// window: "KWMActivateApplication" with wParam 2 ends it.
CHILD_ROLE(running_program) {
    // The title names both the lock and the channel, so the parent must look for them under the
    // same title. Exit codes 3 and 4 tell a lock that was not acquired from a channel that could
    // not listen.
    const QString title = args.value(0);
    std::unique_ptr<host::InstanceLock> lock;
    if (host::InstanceLock::Acquire(QStringLiteral("Local\\") + title, lock) !=
        host::InstanceLock::Outcome::Acquired)
        return 3;
    const uint32_t activate = host::RegisterWindowMessage(QStringLiteral("KWMActivateApplication"));
    host::ChannelServer server([&](host::ChannelMode, const host::ChannelMessage& m) {
        if (m.Msg == activate && m.WParam == 2) {
            // Quitting is put off to the next turn of the event loop, so the handler can first
            // return 1 to say that the message was taken.
            QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            return 1;
        }
        return 0;
    });
    if (!server.Listen(title))
        return 4;
    // Printed only when the lock is held and the channel listens. Output to a pipe is buffered, so
    // without the flush the parent could wait in vain.
    printf("ready\n");
    fflush(stdout);
    return QCoreApplication::exec();
}

// Waits a little, then writes its working folder and its arguments into the file named first.
CHILD_ROLE(slow_writer) {
    // The delay exposes a caller that does not wait: it would look for the file before it is
    // written.
    QThread::msleep(300);
    QFile file(args.value(0));
    if (!file.open(QIODevice::WriteOnly))
        return 5;
    // The first argument is the output file and is left out; the rest are joined with bars, so a
    // wrongly split argument shows up as an extra bar.
    file.write((QDir::currentPath() + u'|' + args.mid(1).join(u'|')).toUtf8());
    return 0;
}

TEST(RunningPrograms, LockAndChannelOfTheProgramAreSeenAndItEndsOnRequest) {
    // Declared before the child process, so it is destroyed after it.
    PrivateRuntimeFolder runtime;
    const QString mutex = QStringLiteral("Local\\") + kTitle;
    // Nothing may hold the lock or answer yet; otherwise the checks after the start would prove
    // nothing.
    EXPECT_FALSE(MutexExists(mutex));
    EXPECT_FALSE(RequestAppTerminate(kTitle));

    QProcess child;
    StartChild(child, "running_program", {kTitle});
    QByteArray output;
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Output may arrive in pieces and is therefore collected. A child that ends early also
            // stops the wait, and the state check after it tells the two outcomes apart.
            output += child.readAllStandardOutput();
            return output.contains("ready") || child.state() == QProcess::NotRunning;
        },
        10000));
    ASSERT_EQ(child.state(), QProcess::Running);

    // The argument is a list of names, one to a line. A blank first line and a lock that nobody
    // holds must not hide the one that is held.
    EXPECT_TRUE(MutexExists(QStringLiteral("\nLocal\\Other\r\n") + mutex));
    EXPECT_EQ(FindWindowsByClassAndTitle(kUtilWindowClass, kTitle), QStringList{kTitle});
    EXPECT_TRUE(FindWindowsByClassAndTitle("TOtherClass", kTitle).isEmpty());
    // A message the channel does not carry reaches no window.
    EXPECT_FALSE(PostToWindows(kUtilWindowClass, kTitle, 0x8000, 0, 0));

    // A title in the list that is not running does not spoil the request for the one that is.
    EXPECT_TRUE(RequestAppTerminate(QStringLiteral("Another Program\n") + kTitle));
    ASSERT_TRUE(PumpUntilFinished(child));
    EXPECT_EQ(child.exitCode(), 0);
    // The lock goes away with the process that held it.
    EXPECT_FALSE(MutexExists(mutex));
    EXPECT_FALSE(RequestAppTerminate(kTitle));
}

TEST(RunningPrograms, RunProgramWaitsWhileEventsStillRun) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("work folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = dir.filePath("out file.txt");
    bool timerFired = false;
    // Fires after 50 ms, while the child is still in its 300 ms sleep. No event loop is run here
    // apart from RunProgram, so the flag is set only if RunProgram handles events while it waits.
    QTimer::singleShot(50, [&] { timerFired = true; });

    // The child inherits the environment and learns its role from it. The variable is removed
    // right after the call, so that later children do not take on this role.
    qputenv("CORVELLO_TEST_CHILD_ROLE", "slow_writer");
    // Starts at -1, so the 0 expected below must have been written by RunProgram.
    int error = -1;
    // The output path and the last argument contain blanks and are quoted. They must reach the
    // child as single arguments without their quotes, and the folder, also with a blank, must
    // become its working folder.
    const bool started = RunProgram(QCoreApplication::applicationFilePath(),
                                    QStringLiteral("\"%1\" plain \"two words\"").arg(out), folder,
                                    true, false, false, error);
    qunsetenv("CORVELLO_TEST_CHILD_ROLE");

    EXPECT_TRUE(started);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(QString::fromUtf8(ReadWholeFile(out)), folder + "|plain|two words");
}

TEST(RunningPrograms, MissingProgramGivesTheSystemError) {
    int error = 0;
    EXPECT_FALSE(RunProgram("/nonexistent/kw/program", "", "", true, false, false, error));
    EXPECT_EQ(error, ENOENT);
}

TEST(Shell, ShortcutForAPathWithBlanksMatchesTheGoldenEntry) {
    QTemporaryDir dir;
    const QString appFolder = dir.filePath("My Apps/Corvel 5");
    ASSERT_TRUE(QDir().mkpath(appFolder));
    const QString target = appFolder + "/corvel";
    ASSERT_TRUE(WriteWholeFile(target, "#!\n"));
    // The target is made executable, as a program would be. The document further down gets no such
    // right and is turned into a link entry.
    ASSERT_TRUE(
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString link = dir.filePath("Corvel Photo Recovery.lnk");
    // The line break in the description and the quotes, percent and dollar signs in the arguments
    // have special meanings in a desktop entry, so they put the escaping to the test.
    ASSERT_TRUE(CreateShellLink(link, "Finds lost photos\nand films", target,
                                "/demo \"a b\" 100% $HOME", appFolder, "", 1));
    // The caller asks for a .lnk file, but what is written is a .desktop file with the same base
    // name.
    EXPECT_FALSE(QFile::exists(link));
    QString golden =
        QString::fromUtf8(ReadWholeFile(CORVELLO_SOURCE_DIR "/tests/data/setup/shortcut.desktop"));
    // The temporary folder differs from run to run, so the golden file holds a placeholder for it.
    golden.replace("@DIR@", dir.path());
    EXPECT_EQ(QString::fromUtf8(ReadWholeFile(dir.filePath("Corvel Photo Recovery.desktop"))),
              golden);

    // A document becomes a link entry to its address; nothing runs it.
    const QString document = dir.filePath("read me.txt");
    ASSERT_TRUE(WriteWholeFile(document, "x"));
    const QString entry = DesktopEntryText("Readme", "", document, "", "", "", 0);
    EXPECT_TRUE(entry.contains("Type=Link\n"));
    EXPECT_TRUE(entry.contains("read%20me.txt"));
    EXPECT_FALSE(entry.contains("Exec="));
}

TEST(Shell, AShortcutShowsItsProgramsIconFileByItsFullPath) {
    QTemporaryDir dir;
    const QString target = dir.filePath("corvel");
    ASSERT_TRUE(WriteWholeFile(target, "#!\n"));
    ASSERT_TRUE(
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto iconLine = [&](const QString& iconFile, int iconIndex) {
        const QString entry = DesktopEntryText("Corvel", "", target, "", "", iconFile, iconIndex);
        // Takes what follows "Icon=" up to the end of that line. An entry without such a line
        // gives an empty string, which the first check relies on.
        return entry.section("\nIcon=", 1).section('\n', 0, 0);
    };
    EXPECT_EQ(iconLine("", 0), "") << "no icon file beside the program";
    ASSERT_TRUE(WriteWholeFile(ProgramIconFile(target), "png"));
    EXPECT_EQ(ProgramIconFile(target), target + ".png");
    EXPECT_EQ(iconLine("", 0), target + ".png");
    // With no icon file given, the index makes no difference and the file beside the program is
    // used; a file that is given comes first, as the next check shows.
    EXPECT_EQ(iconLine("", 2), target + ".png");
    EXPECT_EQ(iconLine("/icons/given.png", 0), "/icons/given.png");
}

TEST(Shell, OnlyTheOpenOperationIsKnown) {
    EXPECT_FALSE(ShellOpen("print", "/etc/hostname", "", ""));
    EXPECT_EQ(SpecialFolderPath(23), "/usr/share/applications/");
    EXPECT_EQ(SpecialFolderPath(38), "/opt/");
    // A number without a known folder gives an empty path, not an error.
    EXPECT_EQ(SpecialFolderPath(999), "");
}

TEST(FileRoutines, LinksAreNeverFollowed) {
    QTemporaryDir dir, outside;
    const QString keep = outside.filePath("keep.txt");
    ASSERT_TRUE(WriteWholeFile(keep, "precious"));
    const QString folder = dir.filePath("install");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub/deeper"));
    ASSERT_TRUE(WriteWholeFile(folder + "/a.txt", "a"));
    ASSERT_TRUE(WriteWholeFile(folder + "/sub/deeper/b.txt", "b"));
    // Being read-only must not keep the file from being deleted: on Unix that depends on the
    // rights of the folder that holds it.
    ASSERT_TRUE(QFile::setPermissions(folder + "/a.txt", QFile::ReadOwner));
    // One link leads to a folder outside and the next to a file outside, so following either one
    // during the deletion would reach keep.txt.
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                        QFile::encodeName(folder + "/sub/linked").constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(keep).constData(),
                        QFile::encodeName(folder + "/keep-link.txt").constData()),
              0);

    // A link gives -1 and 0 instead of the values of its target, which has the 8 bytes of
    // "precious".
    EXPECT_EQ(FileSizeOf(folder + "/keep-link.txt"), -1);
    EXPECT_EQ(FileDateOf(folder + "/keep-link.txt"), 0);
    EXPECT_EQ(FileSizeOf(keep), 8);
    EXPECT_GT(FileDateOf(keep), 40000);

    // Without subfolders the folder stays (it is not empty) and only its files went.
    EXPECT_FALSE(DeleteFolder(folder, false));
    EXPECT_FALSE(QFile::exists(folder + "/a.txt"));
    EXPECT_TRUE(QFile::exists(folder + "/sub/deeper/b.txt"));
    // The same folder with a slash at its end and subfolders included: now everything goes, the
    // links too, but what they point to stays.
    EXPECT_TRUE(DeleteFolder(folder + "/", true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(ReadWholeFile(keep), "precious");

    // A folder that is itself a link is refused.
    const QString linkedFolder = dir.filePath("linked");
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                        QFile::encodeName(linkedFolder).constData()),
              0);
    // A link given as the folder itself is refused even with subfolders included, and the target's
    // contents remain.
    EXPECT_FALSE(DeleteFolder(linkedFolder, true));
    EXPECT_EQ(ReadWholeFile(keep), "precious");
}

TEST(FileRoutines, NamesFoldersAndRights) {
    QTemporaryDir dir;
    const QString file = dir.filePath("setup.log");
    EXPECT_EQ(FreeFileName(file), file);
    ASSERT_TRUE(WriteWholeFile(file, ""));
    ASSERT_TRUE(WriteWholeFile(dir.filePath("setup1.log"), ""));
    // The plain name and the one with 1 are both taken, so the number goes up to 2. It is placed
    // before the extension.
    EXPECT_EQ(FreeFileName(file), dir.filePath("setup2.log"));
    EXPECT_EQ(ParentFolder("/opt/a/b.txt"), "/opt/a/");
    // A slash at the end is skipped before looking for the parent, so "/opt/a/" gives "/opt/" and
    // not itself. A bare file name and the root have no parent and give an empty string.
    EXPECT_EQ(ParentFolder("/opt/a/"), "/opt/");
    EXPECT_EQ(ParentFolder("b.txt"), "");
    EXPECT_EQ(ParentFolder("/"), "");
    // The folder does not exist beforehand and still counts as writable. The check after it makes
    // sure that the trial leaves no file behind.
    EXPECT_TRUE(IsFolderWritable(dir.filePath("new/folder")));
    EXPECT_TRUE(QDir(dir.filePath("new/folder")).isEmpty());
    EXPECT_EQ(IsAdministrator(), ::geteuid() == 0);
}

} // namespace
