// An uninstallation that stops part-way leaves only what its own command finishes: the store
// made unreadable, damaged or busy at any of its store steps either keeps the entry, the log
// and the uninstaller (status 2, and the entry's command finishes once the cause is gone) or
// comes after the entry went (the uninstaller on the log finishes); a run ended before any of
// its renames or removals is finished by the entry's command or by the log it left, and leaves
// no temporary file. Another account's locks on the store hold nothing back.
#include "setup/base/xparameters.h"
#include "setup/engine/ui_engine.h"
#include "tests/setup/call_breaker.h"
#include "tests/setup/installed_program.h"
#include "tests/setup/setup_home.h"
#include "tests/setup/uninstall_here.h"
#include "tests/support/child_process.h"
#include "tests/support/other_user_locks.h"
#include "tests/support/test_files.h"

#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace XInstall;
using XInstallTests::EntryNames;
using XInstallTests::InstalledProgram;
using XInstallTests::ProgramRun;
using XInstallTests::RunOffscreen;
using XInstallTests::UninstallHere;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// What becomes of the store at a step.
enum class Fault { Fifo, Damaged, Folder, Busy };

const char* NameOf(Fault fault) {
    switch (fault) {
    case Fault::Fifo:
        return "fifo";
    case Fault::Damaged:
        return "damaged_file";
    case Fault::Folder:
        return "folder";
    case Fault::Busy:
        return "lock_held";
    }
    return "";
}

// A fault put in the store's place, or the store's lock held by another open of this process,
// until it is undone.
class StoreFault {
public:
    StoreFault(const QString& store, const QString& aside) : store_(store), aside_(aside) {}
    ~StoreFault() { Undo(); }

    bool Make(Fault fault) {
        if (fault == Fault::Busy) {
            lock_ = ::open(QFile::encodeName(store_ + S(".lock")).constData(), O_RDWR);
            host::Registry::SetLockWait(std::chrono::milliseconds(100));
            return lock_ >= 0 && ::flock(lock_, LOCK_EX) == 0;
        }
        if (!QFile::rename(store_, aside_))
            return false;
        made_ = true;
        const QByteArray name = QFile::encodeName(store_);
        switch (fault) {
        case Fault::Fifo:
            return ::mkfifo(name.constData(), 0600) == 0;
        case Fault::Damaged:
            return testing_support::WriteWholeFile(store_,
                                                   "CorvelloRegistry 1\n[ \"Software\" unread\n");
        case Fault::Folder:
            return ::mkdir(name.constData(), 0700) == 0;
        case Fault::Busy:
            break;
        }
        return false;
    }

    void Undo() {
        if (lock_ >= 0)
            ::close(lock_);
        lock_ = -1;
        host::Registry::SetLockWait({});
        if (made_) {
            const QByteArray name = QFile::encodeName(store_);
            if (::unlink(name.constData()) != 0)
                ::rmdir(name.constData());
            QFile::rename(aside_, store_);
        }
        made_ = false;
        host::Registry::ResetHives();
    }

private:
    QString store_, aside_;
    int lock_ = -1;
    bool made_ = false;
};

// Finishes what an uninstallation of Program left: by the entry's command while an entry names
// its log, else by the uninstaller on the log (the build's once the log's is gone). Whether
// anything was left to finish; Run is how the finishing ended.
bool FinishWhatWasLeft(const InstalledProgram& program, ProgramRun& run) {
    if (EntryNames(program.Log())) {
        run = program.RunEntryCommand();
        return true;
    }
    if (!QFileInfo::exists(program.Log()))
        return false;
    const QString uninstaller =
        QFileInfo::exists(program.Uninstaller()) ? program.Uninstaller() : S(KWUNINSTALL_PATH);
    run = RunOffscreen(uninstaller, {S("/file:\"") + program.Log() + u'"'}, 60);
    host::Registry::ResetHives();
    return true;
}

class StoreFailingAtAStep : public XInstallTests::TemporaryHome,
                            public testing::WithParamInterface<std::tuple<Fault, int>> {};

TEST_P(StoreFailingAtAStep, KeepsTheEntryOrLeavesWhatTheLogFinishes) {
    const auto [fault, step] = GetParam();
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    InstalledProgram corvel(*this, {S("Corvel"), true});
    ASSERT_TRUE(corvel.Install());

    StoreFault made(HiveFile(), Path(S("store.aside")));
    int storeSteps = 0;
    bool faulty = false;
    // The steps on the store: the start-up entries' removal, then each that names a key.
    const int status = UninstallHere(corvel.Log(), [&](TXUISection section, const QString& text) {
        if ((section == isReg || text.contains(S("Software\\"))) && ++storeSteps == step)
            faulty = made.Make(fault);
    });
    made.Undo();
    if (storeSteps < step) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(HomeAndStore(), before);
        return;
    }
    ASSERT_TRUE(faulty);
    if (status == 2) {
        // The words say that the program stays in the list and runs again: so it does.
        EXPECT_TRUE(EntryNames(corvel.Log())) << "status 2 with the entry gone";
        EXPECT_TRUE(QFileInfo::exists(corvel.Log()));
        EXPECT_TRUE(QFileInfo(corvel.Uninstaller()).isExecutable());
    }
    ProgramRun finish{0, {}};
    FinishWhatWasLeft(corvel, finish);
    EXPECT_EQ(finish.Code, 0) << finish.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreFailingAtAStep,
                         testing::Combine(testing::Values(Fault::Fifo, Fault::Damaged,
                                                          Fault::Folder, Fault::Busy),
                                          testing::Range(1, 7)),
                         [](const auto& info) {
                             return std::string(NameOf(std::get<0>(info.param))) +
                                    "_at_store_step_" + std::to_string(std::get<1>(info.param));
                         });

// Uninstalls with the log args[0] in this process, ending the process at once just before its
// call numbered args[1] that renames or removes something.
CHILD_ROLE(uninstall_ended_before_call) {
    if (!XInstallTests::PrepareInstaller())
        return 4;
    SetInstallMessageHook([](const QString&, const QString&, int, TXMessageButtons) { return 1; });
    XInstallTests::EndBeforeCall(args.value(1).toInt());
    return UninstallHere(args.value(0));
}

class UninstallationKilled : public XInstallTests::TemporaryHome,
                             public testing::WithParamInterface<int> {};

TEST_P(UninstallationKilled, BeforeAnyRenameOrRemovalLeavesWhatItsCommandFinishes) {
    // No store before: the uninstallation removes the one the installation made.
    const QStringList everythingBefore = Everything();
    InstalledProgram corvel(*this, {S("Corvel"), true, 16, true});
    ASSERT_TRUE(corvel.Install());

    QProcess child;
    testing_support::StartChild(child, S("uninstall_ended_before_call"),
                                {corvel.Log(), QString::number(GetParam())});
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 60000));
    host::Registry::ResetHives();
    ASSERT_TRUE(child.exitCode() == 0 || child.exitCode() == 9)
        << child.readAllStandardError().toStdString();

    ProgramRun finish{0, {}};
    const bool leftALog = child.exitCode() == 9 && FinishWhatWasLeft(corvel, finish);
    EXPECT_EQ(finish.Code, 0) << finish.Errors.toStdString();
    EXPECT_TRUE(finish.Errors.isEmpty()) << finish.Errors.toStdString();
    QStringList left = Everything();
    for (const QString& place : everythingBefore + QStringList{S("/.config")})
        left.removeAll(place);
    for (const QString& place : left) {
        // Ended between the log's delete and the removal of its folders: those folders, empty,
        // are all that can be left, and no log names them any more.
        EXPECT_TRUE(!leftALog && (place == S("/Programs") || place == S("/Programs/Corvel")))
            << place.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UninstallationKilled, testing::Range(1, 24), [](const auto& info) {
    return "before_call_" + std::to_string(info.param);
});

class StoreLockedByAnotherAccount : public XInstallTests::TemporaryHome {};

TEST_F(StoreLockedByAnotherAccount, HoldsNoUninstallationBack) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator starts a process of another user's";
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    InstalledProgram corvel(*this, {S("Corvel")});
    ASSERT_TRUE(corvel.Install());
    // Open to all to read, as an earlier version left the store's folders.
    QStringList places = {home.path(), Path(S(".config")), Path(S(".config/corvello")),
                          Path(S(".config/corvello/registry"))};
    for (const QString& folder : places)
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(HiveFile()).constData(), 0644), 0);
    places << HiveFile() << HiveFile() + S(".lock");
    const testing_support::OtherUserLocks other(65534, places);
    ASSERT_TRUE(other.IsValid());
    EXPECT_GE(other.Held(), 4);

    host::Registry::SetLockWait(std::chrono::milliseconds(200));
    EXPECT_EQ(UninstallHere(corvel.Log()), 0);
    host::Registry::SetLockWait({});
    EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    EXPECT_EQ(HomeAndStore(), before);
}

} // namespace
