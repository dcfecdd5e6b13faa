// The uninstallation and the settings store it shares: it believes the store only when it
// reads it whole (a FIFO or a damaged file put in its place at the entry's key step or at a
// value step fails that step, keeps the entry, the log and the uninstaller and tells why,
// until the cause is gone); two installations removed in either order each end without a
// word and leave the other's entry, a key of someone else's and at last the store as they
// found them; an uninstallation ended at any of its last steps is finished by the entry's
// command, or by the uninstaller on the log it left, and a log that no entry names is
// finished only when it holds nothing but those last steps and names the program that runs
// as its uninstaller.
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xparameters.h"
#include "setup/engine/held_back_steps.h"
#include "setup/engine/uninstall_engine.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "tests/setup/installed_program.h"
#include "tests/setup/setup_home.h"
#include "tests/setup/uninstall_here.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XInstall;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;
using XInstallTests::EntryNames;
using XInstallTests::InstalledProgram;
using XInstallTests::ProgramRun;
using XInstallTests::ProgramToInstall;
using XInstallTests::RunOffscreen;
using XInstallTests::UninstallHere;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

QString EntryKeyOf(const char* name) {
    return XInstallTests::EntryKeyOf(S(name));
}

// The text of Key and all it holds as the store's file has it; empty when it is not there.
QByteArray KeyText(const QString& storeFile, const QString& key) {
    host::RegistryKeyNode root;
    host::ParseRegistryFile(ReadWholeFile(storeFile), root);
    const host::RegistryKeyNode* node = &root;
    for (const QString& part : host::SplitRegistryPath(key))
        if (!(node = node->Find(part)))
            return {};
    return host::FormatRegistryFile(*node);
}

class StoreInAnotherPlace : public XInstallTests::TemporaryHome {};

// The store's folder swapped for a link to a copy someone else could have made: the installer
// installs nothing and the uninstaller removes nothing, each saying which folder and why.
TEST_F(StoreInAnotherPlace, IsToldByItsFolderAndNeitherProgramActsOnIt) {
    InstalledProgram corvel(*this, {S("Corvel")});
    ASSERT_TRUE(corvel.Install());
    const QString folder = host::Registry::HiveFolder(host::RegistryHive::CurrentUser);
    const QString copy = Path(S("copy"));
    ASSERT_TRUE(QDir().rename(folder, copy));
    ASSERT_TRUE(QDir().mkpath(copy) && QFile::link(copy, folder));
    host::Registry::ResetHives();
    const std::string before = HomeAndStore();

    EXPECT_EQ(UninstallHere(corvel.Log()), 2);
    EXPECT_FALSE(XInstallTests::InstallCorvello());
    ASSERT_EQ(shown.size(), 2);
    for (const QString& message : {shown[0].Text, shown[1].Text}) {
        for (const QString& told : {folder, S("it is a link")}) {
            EXPECT_TRUE(message.contains(told))
                << told.toStdString() << " in " << message.toStdString();
        }
    }
    EXPECT_EQ(HomeAndStore(), before);
}

// What is put in the store's place at a step.
struct SwapCase {
    const char* Name;
    // The step: the entry's key, or the value of the settings key.
    bool AtTheEntryKey;
    bool Fifo; // else a damaged file
    // The cause as the message tells it.
    const char* InWords;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.Name;
}

class StoreSwappedAtAStep : public XInstallTests::TemporaryHome,
                            public testing::WithParamInterface<SwapCase> {};

TEST_P(StoreSwappedAtAStep, FailsTheStepAndKeepsWhatRunsItAgainUntilTheCauseIsGone) {
    const SwapCase& c = GetParam();
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    InstalledProgram corvel(*this, {S("Corvel")});
    ASSERT_TRUE(corvel.Install());
    ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();

    const QString store = HiveFile();
    const QString aside = Path(S("store.aside"));
    const QString step = c.AtTheEntryKey ? EntryKeyOf("Corvel") : corvel.SettingsKey();
    bool swapped = false;
    const int status = UninstallHere(corvel.Log(), [&](TXUISection, const QString& text) {
        if (swapped || text != step)
            return;
        swapped = QFile::rename(store, aside) &&
                  (c.Fifo ? ::mkfifo(QFile::encodeName(store).constData(), 0600) == 0
                          : WriteWholeFile(store, "CorvelloRegistry 1\n[ \"Software\" unread\n"));
    });
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(QFile::remove(store) && QFile::rename(aside, store));
    host::Registry::ResetHives();

    EXPECT_EQ(status, 2);
    ASSERT_EQ(shown.size(), 1);
    for (const QString& told : {S("could not be read"), store, S(c.InWords), corvel.Log(),
                                corvel.Uninstaller(), S("uninstall the program again")})
        EXPECT_TRUE(shown[0].Text.contains(told))
            << told.toStdString() << " in " << shown[0].Text.toStdString();
    EXPECT_FALSE(shown[0].Text.contains(corvel.SettingsKey())) << shown[0].Text.toStdString();
    EXPECT_TRUE(EntryNames(corvel.Log()));
    EXPECT_TRUE(QFileInfo::exists(corvel.Log()));
    EXPECT_TRUE(QFileInfo(corvel.Uninstaller()).isExecutable());

    const ProgramRun again = corvel.RunEntryCommand();
    EXPECT_EQ(again.Code, 0) << again.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreSwappedAtAStep,
    testing::Values(SwapCase{"fifo_at_the_entry_key", true, true, "it is not a regular file"},
                    SwapCase{"damaged_file_at_the_entry_key", true, false,
                             "it holds lines that cannot be read"},
                    SwapCase{"fifo_at_a_value", false, true, "it is not a regular file"},
                    SwapCase{"damaged_file_at_a_value", false, false,
                             "it holds lines that cannot be read"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TwoCase {
    const char* Name;
    bool FirstInstalledGoesFirst;
    // The store holds a key of someone else's from the start; else there is none, and the
    // settings folder neither.
    bool StoreBefore;
};

void PrintTo(const TwoCase& c, std::ostream* os) {
    *os << c.Name;
}

class TwoInstallations : public XInstallTests::TemporaryHome,
                         public testing::WithParamInterface<TwoCase> {};

TEST_P(TwoInstallations, EachGoesWithoutAWordAndLeavesTheOtherAndTheStoreAsTheyWere) {
    const TwoCase& c = GetParam();
    if (c.StoreBefore)
        StoreSomeoneElsesValue();
    const QByteArray storeBefore = ReadWholeFile(HiveFile());
    const QStringList everythingBefore = Everything();
    // Both with a menu entry: the first made the programs folder and the menu folder.
    InstalledProgram corvel(*this, {S("Corvel"), false, 16, true});
    InstalledProgram tilda(*this, {S("Tilda"), false, 16, true});
    ASSERT_TRUE(corvel.Install());
    ASSERT_TRUE(tilda.Install());
    ASSERT_TRUE(QFileInfo::exists(Path(S(".local/share/applications/Tilda.desktop"))));
    ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    const InstalledProgram& first = c.FirstInstalledGoesFirst ? corvel : tilda;
    const InstalledProgram& second = c.FirstInstalledGoesFirst ? tilda : corvel;
    const QString otherEntry = EntryKeyOf(c.FirstInstalledGoesFirst ? "Tilda" : "Corvel");
    const QByteArray entryBefore = KeyText(HiveFile(), otherEntry);
    const QByteArray foreignBefore = KeyText(HiveFile(), S("Software\\Other"));
    ASSERT_FALSE(entryBefore.isEmpty());

    const ProgramRun one = first.RunEntryCommand();
    EXPECT_EQ(one.Code, 0) << one.Errors.toStdString();
    EXPECT_TRUE(one.Errors.isEmpty()) << one.Errors.toStdString();
    EXPECT_EQ(KeyText(HiveFile(), otherEntry), entryBefore);
    EXPECT_EQ(KeyText(HiveFile(), S("Software\\Other")), foreignBefore);
    EXPECT_FALSE(QFileInfo::exists(first.Folder()));

    const ProgramRun two = second.RunEntryCommand();
    EXPECT_EQ(two.Code, 0) << two.Errors.toStdString();
    EXPECT_TRUE(two.Errors.isEmpty()) << two.Errors.toStdString();
    // The store as it began: the same text, or none at all, its folders with it. Only the
    // settings folder the store made for itself stays, empty and the user's alone.
    EXPECT_EQ(ReadWholeFile(HiveFile()), storeBefore);
    EXPECT_EQ(QFileInfo::exists(HiveFile()), c.StoreBefore);
    QStringList expected = everythingBefore;
    if (!c.StoreBefore)
        expected << S("/.config");
    EXPECT_EQ(Everything(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwoInstallations,
    testing::Values(TwoCase{"first_installed_first", true, true},
                    TwoCase{"last_installed_first", false, true},
                    TwoCase{"first_installed_first_in_a_home_without_a_store", true, false},
                    TwoCase{"last_installed_first_in_a_home_without_a_store", false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Uninstalls with the log args[0] in this process, ending the process at once when the
// step numbered args[1] (from 1) is about to run.
CHILD_ROLE(uninstall_ended_at_step) {
    if (!XInstallTests::PrepareInstaller())
        return 4;
    SetInstallMessageHook([](const QString&, const QString&, int, TXMessageButtons) { return 1; });
    const int endAt = args.value(1).toInt();
    int steps = 0;
    return UninstallHere(args.value(0), [&](TXUISection, const QString&) {
        if (++steps == endAt)
            ::_exit(9);
    });
}

class UninstallationEnded : public XInstallTests::TemporaryHome,
                            public testing::WithParamInterface<int> {};

TEST_P(UninstallationEnded, AtAnyStepIsFinishedByTheEntryOrTheLogItLeft) {
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    const QStringList everythingBefore = Everything();
    const QByteArray storeBefore = ReadWholeFile(HiveFile());
    InstalledProgram corvel(*this, {S("Corvel"), true});
    ASSERT_TRUE(corvel.Install());

    QProcess child;
    testing_support::StartChild(child, S("uninstall_ended_at_step"),
                                {corvel.Log(), QString::number(GetParam())});
    ASSERT_TRUE(testing_support::PumpUntilFinished(child, 60000));
    host::Registry::ResetHives();
    if (child.exitCode() == 0) {
        EXPECT_EQ(HomeAndStore(), before) << "ended without being stopped";
        return;
    }
    ASSERT_EQ(child.exitCode(), 9) << child.readAllStandardError().toStdString();

    ProgramRun finish{0, {}};
    if (EntryNames(corvel.Log())) {
        finish = corvel.RunEntryCommand();
    } else if (QFileInfo::exists(corvel.Log())) {
        // By hand: the uninstaller the log names, or, once that is gone, the build's.
        const QString uninstaller =
            QFileInfo::exists(corvel.Uninstaller()) ? corvel.Uninstaller() : S(KWUNINSTALL_PATH);
        finish = RunOffscreen(uninstaller, {S("/file:\"") + corvel.Log() + u'"'}, 60);
        host::Registry::ResetHives();
    } else {
        // Ended between the log's delete and the removal of its folders: some of those
        // folders, empty, are all that is left, and no log names them any more.
        QStringList left = Everything();
        for (const QString& place : everythingBefore)
            left.removeAll(place);
        for (const QString& place : left) {
            EXPECT_TRUE(place == S("/Programs") || place == S("/Programs/Corvel"))
                << place.toStdString();
        }
        EXPECT_EQ(ReadWholeFile(HiveFile()), storeBefore);
        return;
    }
    EXPECT_EQ(finish.Code, 0) << finish.Errors.toStdString();
    EXPECT_TRUE(finish.Errors.isEmpty()) << finish.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, UninstallationEnded, testing::Range(1, 31),
                         [](const auto& info) { return "at_step_" + std::to_string(info.param); });

// A log as an uninstallation ended once its entry was gone leaves it, made by hand from the
// installed one: only the deletes of the uninstaller, the log and their folders; with
// AnotherStep, the language file's delete too.
bool LeaveUnfinished(const InstalledProgram& program, bool anotherStep) {
    host::Owned<TXUndo> log(host::Construct<TXUndo>());
    if (!LoadUninstallLog(program.Log(), *log))
        return false;
    const TXHeldBackSteps held(program.Log(), program.Uninstaller(), kHKeyCurrentUser,
                               EntryKeyOf("Corvel"));
    TXUIItemList& steps = log->Items();
    for (int i = steps.Count() - 1; i >= 0; --i)
        if (held.Of(*steps.Items(i)) != TXHeldBack::Files &&
            !(anotherStep && UndoPlaceOf(*steps.Items(i)).endsWith(S("en.lng"))))
            steps.Delete(i);
    const bool written = WriteUninstallLog(*log, program.Log()) &&
                         DeleteRegKey(kHKeyCurrentUser, EntryKeyOf("Corvel"));
    host::Registry::ResetHives();
    return written;
}

struct ForeignFinish {
    const char* Name;
    bool AnotherStep;
    // Run by the build's uninstaller, another file than the one the log names.
    bool ByAnotherUninstaller;
    // The store holds a line that cannot be read: it may hold an entry that names the log.
    bool DamagedStore = false;
};

void PrintTo(const ForeignFinish& c, std::ostream* os) {
    *os << c.Name;
}

class LogThatNoEntryNames : public XInstallTests::TemporaryHome,
                            public testing::WithParamInterface<ForeignFinish> {};

TEST_P(LogThatNoEntryNames, IsRefusedAndRemovesNothingUnlessItHoldsOnlyTheLastSteps) {
    const ForeignFinish& c = GetParam();
    InstalledProgram corvel(*this, {S("Corvel"), true});
    ASSERT_TRUE(corvel.Install());
    ASSERT_TRUE(LeaveUnfinished(corvel, c.AnotherStep));
    if (c.DamagedStore) {
        ASSERT_TRUE(
            WriteWholeFile(HiveFile(), ReadWholeFile(HiveFile()) + "[ \"Software\" unread\n"));
    }
    const std::string left = HomeAndStore();
    const QString uninstaller = c.ByAnotherUninstaller ? S(KWUNINSTALL_PATH) : corvel.Uninstaller();
    const ProgramRun run = RunOffscreen(uninstaller, {S("/file:\"") + corvel.Log() + u'"'}, 60);
    host::Registry::ResetHives();
    EXPECT_EQ(run.Code, 2);
    const QString told = c.DamagedStore ? HiveFile() : corvel.Log();
    EXPECT_TRUE(run.Errors.contains(told)) << run.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogThatNoEntryNames,
    testing::Values(ForeignFinish{"holding_another_step", true, false},
                    ForeignFinish{"naming_another_file_as_its_uninstaller", false, true},
                    ForeignFinish{"in_a_store_that_cannot_be_read_whole", false, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

class UnfinishedLog : public XInstallTests::TemporaryHome,
                      public testing::WithParamInterface<bool> {};

// Alone, or beside another program in the programs folder, which then stays without a word.
TEST_P(UnfinishedLog, HoldingOnlyTheLastStepsIsFinishedByItsOwnUninstaller) {
    const bool beside = GetParam();
    StoreSomeoneElsesValue();
    InstalledProgram tilda(*this, {S("Tilda")});
    if (beside) {
        ASSERT_TRUE(tilda.Install());
    }
    InstalledProgram corvel(*this, {S("Corvel"), true});
    ASSERT_TRUE(corvel.Install());
    ASSERT_TRUE(QFile::remove(Path(S("Programs/Corvel/lang/en.lng"))));
    ASSERT_TRUE(QDir().rmdir(Path(S("Programs/Corvel/lang"))));
    ASSERT_TRUE(DeleteRegKey(kHKeyCurrentUser, corvel.SettingsKey()));
    ASSERT_TRUE(LeaveUnfinished(corvel, false));
    const ProgramRun run =
        RunOffscreen(corvel.Uninstaller(), {S("/file:\"") + corvel.Log() + u'"'}, 60);
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.isEmpty()) << run.Errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(corvel.Folder()));
    EXPECT_EQ(QFileInfo::exists(Path(S("Programs"))), beside);
    EXPECT_EQ(QFileInfo::exists(tilda.Log()), beside);
}

INSTANTIATE_TEST_SUITE_P(Table, UnfinishedLog, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "beside_another_program" : "alone");
});

} // namespace
