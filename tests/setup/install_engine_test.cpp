// The install engine: where it finds its payload, the installation's item loop with its
// failures and undo items, programs that keep running, the demo run, the version search.
#include "setup/engine/install_engine.h"

#include "setup/base/payload_trailer.h"
#include "setup/base/string_functions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/base/xparameters.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/base/xwin_utils.h"
#include "setup/classes/language_headers.h"
#include "setup/classes/language_texts.h"
#include "setup/classes/language_wizard.h"
#include "setup/engine/running_apps.h"
#include "setup/engine/start_setup.h"
#include "setup/engine/uninstall_log.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/child_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_files.h"

#include "host/channel.h"
#include "host/instance_lock.h"
#include "host/owned.h"
#include "host/registered_messages.h"
#include "host/registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <tuple>

using namespace XInstall;
using XInstallTests::AddItem;
using namespace testing_support;
using XInstallTests::ShownMessage;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// Items run in the order they are added, so the sequence of these calls is the plan of the
// installation. Callers adjust the returned item (ErrorOptions, LogIdx, Section, Condition) before
// they prepare the script.
TXUIFolderItem* AddFolder(TXInstall& script, const QString& name) {
    auto* item = AddItem<TXUIFolderItem>(script);
    item->FolderName = name;
    item->SaveUndo = true;
    return item;
}

// The item gets a name but no text: the tests ask whether the file exists, not what it holds.
TXUITextFileItem* AddTextFile(TXInstall& script, const QString& name) {
    auto* item = AddItem<TXUITextFileItem>(script);
    item->FileName = name;
    item->SaveUndo = true;
    return item;
}

// One title serves as the application's name, its log title and its log's file name: "Second" logs
// to "<install>Second.xui". The order of the calls matters, because an item's LogIdx picks the
// application by position: 0 is the first one added, 1 the second.
TXUIAppItem* AddApp(TXInstall& script, const char* title) {
    auto* app = static_cast<TXUIAppItem*>(script.AppItems()->Add());
    app->Title = S(title);
    app->LogTitle = S(title);
    app->optSaveLog = true;
    app->Folder = S("<install>");
    // The scripts here write no uninstaller: the entry names the one the tests have built.
    app->UIExe = S(KWUNINSTALL_PATH);
    app->UILog = S("<install>") + S(title) + S(".xui");
    return app;
}

// The engine with its dialogs, its command line and its own file set by the test.
class Engine : public XInstallTests::TemporaryHome {
protected:
    // The base set-up comes first, since Path() needs the temporary home. OwnFile is only named
    // here. The file itself does not exist until a test writes it.
    void SetUp() override {
        XInstallTests::TemporaryHome::SetUp();
        // The command line is shared by the whole process and tests overwrite it, so it is kept
        // here and put back in TearDown.
        savedParameters_ = GetParameters().Items;
        engine_.reset(host::Construct<TXInstallEngine>(nullptr));
        engine_->OwnFile = Path(S("dist/kwsetup"));
        ASSERT_TRUE(QDir().mkpath(Path(S("dist"))));
        // Records each report for tests that read the progress afterwards. Tests that must act in
        // the middle of an installation replace this callback, and then the list stays empty.
        engine_->OnProgress = [this](TXUISection kind, int percent, const QString& text) {
            progress << std::make_tuple(kind, percent, text);
        };
        // The three callbacks stand for the language, start and install dialogs, in that order.
        // Each notes its call in one shared list, so a test can check which dialogs opened and in
        // what sequence. The answers are read when a dialog opens, which lets a test set them
        // after SetUp.
        SetInstallDialogs({[this](TXInstallEngine&, const QString& caption) {
                               dialogs << S("language ") + caption;
                               return languageAnswer;
                           },
                           [this](TXInstallEngine&, const QString& caption) {
                               dialogs << S("start ") + caption;
                               return startAnswer;
                           },
                           [this](TXInstallEngine& engine) {
                               // Notes the folder as it stands when the dialog opens, so the
                               // record also shows which install folder the run had settled on.
                               dialogs << S("install ") + InstallRunState().InstallFolder;
                               // Without a handler the dialog counts as completed and nothing is
                               // installed. A test that wants a real installation supplies one
                               // that calls Install().
                               return installDialog ? installDialog(engine) : true;
                           }});
    }
    // The dialog and wait callbacks are global and capture the fixture or a test's local
    // variables, so they are cleared before those go away.
    void TearDown() override {
        SetInstallDialogs({});
        SetProgramCloseWait({});
        engine_.reset();
        GetParameters().Items = savedParameters_;
        XInstallTests::TemporaryHome::TearDown();
    }
    // Runs the engine as the installer's main block does, with Args on the command line.
    bool RunWith(const QStringList& args) {
        // The first entry takes the place of the program's own path, as in a real command line.
        // The switches follow it.
        GetParameters().Items = QStringList{engine_->OwnFile} + args;
        // The offset is worked out from the file as it is now, so a test must have written OwnFile
        // before it calls this.
        InstallRunState().PayloadOffset = PackagedPayloadOffset(engine_->OwnFile);
        return engine_->Run();
    }
    // The install folder and uninstall folder of a plain installation.
    void InstallInto(const char* folder) { InstallRunState().InstallFolder = Path(S(folder)); }

    host::Owned<TXInstallEngine> engine_;
    QStringList dialogs;
    // 1 accepts the dialog. The language cases use 2 to cancel, and the demo test sets the start
    // answer to 6 to choose the demo.
    int languageAnswer = 1, startAnswer = 1;
    std::function<bool(TXInstallEngine&)> installDialog;
    // Section, percent and text of each report, in the order they came; the tests pick the parts
    // by index.
    QList<std::tuple<TXUISection, int, QString>> progress;

private:
    QStringList savedParameters_;
};

// ---------------------------------------------------------------------------------------
// Where the payload is found.

enum class OwnFile { Packaged, PaddedWithoutTrailer, ProgramOnly, Cut };

struct LocationCase {
    const char* Name;
    OwnFile Own;
    bool SideFile;           // "kwsetup.0" beside the installer holds the bare payload
    QStringList Args;        // "@" stands for the test's folder
    // The test branches on the pointer and not on the text: any text that is not null marks a case
    // that must fail.
    const char* FailureName; // the name in the load-failure message; nullptr: loaded
};

void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.Name;
}

class PayloadLocation : public Engine, public testing::WithParamInterface<LocationCase> {};

// Must agree with the "/start:12288" switch in the table. It lies beyond the 5000 bytes of the
// program, so 12288 - 5000 = 7288 zero bytes fill the gap.
constexpr int64_t kOtherOffset = 12288;

// Builds one payload, lays it out as the case asks (packaged, padded, beside the program or left
// out), runs the engine and checks either the loaded title or the one failure message.
TEST_P(PayloadLocation, IsFoundOrTheLoadFailureIsTold) {
    const LocationCase& c = GetParam();
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    // The title is the mark by which the test knows later that this payload was loaded.
    payload->PayloadScript()->Title = S("Located");
    const QString bare = Path(S("dist/payload.bin"));
    // The payload is saved on its own first, so that the same bytes can serve as a bare file, as
    // the side file and as the tail of an installer.
    ASSERT_TRUE(SaveFilerToFile(bare, TXInstallFiler::StaticClass(), payload.get()));
    const QByteArray payloadBytes = ReadWholeFile(bare);
    const QByteArray program(5000, 'P');
    const QByteArray packaged = XInstallTests::PackagedInstaller(program, payloadBytes);
    QByteArray own;
    switch (c.Own) {
    case OwnFile::Packaged:
        own = packaged;
        break;
    case OwnFile::PaddedWithoutTrailer:
        // The payload starts exactly at kOtherOffset, but no trailer says so. Only a /start switch
        // with that number can lead to it.
        own = program + QByteArray(kOtherOffset - program.size(), '\0') + payloadBytes;
        break;
    case OwnFile::ProgramOnly:
        own = program;
        break;
    case OwnFile::Cut:
        // The last 100 bytes are missing, as after a broken download. The program at the front is
        // whole, so only the payload's loading can notice it.
        own = packaged.left(packaged.size() - 100);
        break;
    }
    ASSERT_TRUE(WriteWholeFile(engine_->OwnFile, own));
    // This copy has the same layout as a packaged OwnFile, so the offset found in OwnFile fits it
    // too. That is why "/file:" alone is enough for it, while the bare payload, which begins at
    // byte 0, also needs "/start:0".
    ASSERT_TRUE(WriteWholeFile(Path(S("copy of setup")), packaged));
    ASSERT_TRUE(WriteWholeFile(Path(S("empty.bin")), QByteArray()));
    if (c.SideFile) {
        ASSERT_TRUE(WriteWholeFile(Path(S("dist/kwsetup.0")), payloadBytes));
    }
    QStringList args;
    // Each switch is copied, because replace() changes the string in place and the case is
    // constant.
    for (QString arg : c.Args)
        args << arg.replace(u'@', home.path());

    const bool result = RunWith(args);
    if (c.FailureName) {
        EXPECT_FALSE(result);
        // The load failure must come before the first question to the user.
        EXPECT_TRUE(dialogs.isEmpty());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Caption, S("Error Starting Setup - Incomplete Installer File"));
        EXPECT_EQ(shown[0].Text, S("Error starting setup - Incomplete installer file: ") +
                                     S(c.FailureName) +
                                     S("\r\nIf the problem persists you may have to download "
                                       "the file again."));
        EXPECT_EQ(shown[0].Icon, miError);
    } else {
        EXPECT_TRUE(result);
        EXPECT_TRUE(shown.isEmpty());
        // With "/file:*" the run succeeds although it loads nothing, so the script's title stays
        // empty.
        const bool loads = !c.Args.contains(S("/file:*"));
        EXPECT_EQ(engine_->Script()->Title, loads ? S("Located") : QString());
        // The payload brings neither languages to choose from nor the demo option, so a successful
        // run opens a single dialog.
        EXPECT_EQ(dialogs.size(), 1);
    }
}

// The cases differ in where the reading starts. Without /start the offset of the own file counts,
// also for a file named by /file. With "/start:0" and no /file the side file is read, and its
// absence is a failure even when the installer itself carries a payload. A negative start is
// refused under the installer's own name. One case writes the switch in capitals with a quoted
// path, which must work as well.
INSTANTIATE_TEST_SUITE_P(
    Table, PayloadLocation,
    testing::Values(
        LocationCase{"no_switches", OwnFile::Packaged, false, {}, nullptr},
        LocationCase{
            "file_at_the_own_offset", OwnFile::Packaged, false, {"/file:@/copy of setup"}, nullptr},
        LocationCase{"quoted_file_and_start_0",
                     OwnFile::ProgramOnly,
                     false,
                     {"/FILE:\"@/dist/payload.bin\"", "/start:0"},
                     nullptr},
        LocationCase{"bare_payload_needs_start_0",
                     OwnFile::Packaged,
                     false,
                     {"/file:@/dist/payload.bin"},
                     "payload.bin"},
        LocationCase{
            "start_0_reads_the_side_file", OwnFile::ProgramOnly, true, {"/start:0"}, nullptr},
        LocationCase{"start_0_without_side_file", OwnFile::Packaged, false, {"/start:0"}, ""},
        LocationCase{"start_at_another_offset",
                     OwnFile::PaddedWithoutTrailer,
                     false,
                     {"/start:12288"},
                     nullptr},
        LocationCase{"file_star_loads_nothing", OwnFile::ProgramOnly, false, {"/file:*"}, nullptr},
        LocationCase{"program_without_payload", OwnFile::ProgramOnly, false, {}, "kwsetup"},
        LocationCase{"installer_cut_short", OwnFile::Cut, false, {}, "kwsetup"},
        LocationCase{"empty_payload_file",
                     OwnFile::ProgramOnly,
                     false,
                     {"/file:@/empty.bin", "/start:0"},
                     "empty.bin"},
        LocationCase{"negative_start", OwnFile::Packaged, false, {"/start:-8192"}, "kwsetup"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Engine, StartSetupRunsTheEngineFromATimerInTheBuiltInLanguage) {
    TXLgWizard& wizard = InstallerLgWizard();
    // Both language stores are emptied, so that the IDs and the caption checked below can only
    // come from the language data handed to StartSetup.
    wizard.Clear();
    GlobalLg().Clear();
    wizard.AppID = wizard.AppVer = 0;
    host::Owned<XCore::TXComponent> application(host::Construct<XCore::TXComponent>(nullptr));
    TXInstallEngine* engine =
        StartSetup(application.get(), ReadWholeFile(S(SETUP_ENGLISH_LANGUAGE)));
    EXPECT_TRUE(engine->optStandalone);
    // StartSetup switches off Qt's habit of quitting with the last window. The setting belongs to
    // the whole application, so the test turns it on again for the tests after it.
    EXPECT_FALSE(qApp->quitOnLastWindowClosed());
    qApp->setQuitOnLastWindowClosed(true);
    // The run ends the test's event loop only when it is stand-alone.
    engine->optStandalone = false;
    // Set after StartSetup has returned and still in time: the run reads its command line only
    // once the event loop fires the timer.
    GetParameters().Items = {engine_->OwnFile, S("/file:*")};
    EXPECT_EQ(wizard.AppID, kSetupLanguageAppID);
    EXPECT_EQ(wizard.AppVer, kSetupLanguageAppVer);
    EXPECT_EQ(LgText(S("ycuczlxbovcc")), S("Setup"));
    // The language is loaded by now but no dialog has opened, which shows that StartSetup itself
    // does not run the engine. The dialog appears only while events are pumped.
    EXPECT_TRUE(dialogs.isEmpty());
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.isEmpty(); }));
    // Nothing was loaded, so there is no install folder to follow the word.
    EXPECT_EQ(dialogs, QStringList{S("install ")});
}

TEST_F(Engine, CommandLineSetsTheLanguageAndTheAdminSwitch) {
    GetParameters().Items = {engine_->OwnFile, S("/lg:1031"), S("/admin")};
    engine_->Init();
    EXPECT_EQ(InstallRunState().LanguageID, 1031);
    EXPECT_TRUE(engine_->AdminSwitch());
    // A language that is not a number falls back to 9. The second Init() also has to clear the
    // admin switch left by the first, since this command line does not carry it.
    GetParameters().Items = {engine_->OwnFile, S("/lg:german")};
    engine_->Init();
    EXPECT_EQ(InstallRunState().LanguageID, 9);
    EXPECT_FALSE(engine_->AdminSwitch());
}

// ---------------------------------------------------------------------------------------
// The language.

struct LanguageCase {
    const char* Name;
    // The language IDs the script lists. The dialog opens only if more than one of them turns out
    // to be usable.
    QStringList LgIDs;
    // The program ID stamped into the German language data. With 111 the language is offered; with
    // 7000 it counts as another program's and is passed over.
    quint32 GermanAppID;
    QStringList Args;
    int DialogAnswer; // 0: the dialog must not show; else its answer, German chosen
    bool Result;
    // The caption is followed by a space and the language ID in force, as in "Installation 1031".
    const char* Language; // the caption text while the wizard shows
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.Name;
}

class LanguageChoice : public Engine, public testing::WithParamInterface<LanguageCase> {};

// The payload lies in the side file, hence the "/start:0" put before each case's own switches. The
// install dialog writes down the caption and the language ID at that moment, which shows the
// language that was really in use and not just the one chosen.
TEST_P(LanguageChoice, OffersThePayloadsLanguagesAndKeepsTheChosenOne) {
    const LanguageCase& c = GetParam();
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    payload->PayloadScript()->Title = S("Corvel");
    payload->PayloadScript()->LgIDs()->Lines = c.LgIDs;
    auto* language = static_cast<TXStreamItem*>(payload->PayloadLanguages()->Add());
    const QByteArray german = XInstallTests::GermanInstallerLanguage(c.GermanAppID);
    language->Data()->DataStream()->WriteBuffer(german.constData(), german.size());
    ASSERT_TRUE(
        SaveFilerToFile(Path(S("dist/kwsetup.0")), TXInstallFiler::StaticClass(), payload.get()));
    // Replaces the dialogs from SetUp. The language dialog switches the wizard to German itself,
    // whatever it then answers, so the cancelled case also proves that the run puts the former
    // language back.
    SetInstallDialogs({[&](TXInstallEngine&, const QString& caption) {
                           dialogs << S("language ") + caption;
                           InstallerLgWizard().SwitchTo(1031);
                           return c.DialogAnswer;
                       },
                       {},
                       [&](TXInstallEngine&) {
                           dialogs << S("install ") + LgText(S("ycuczlxbovcc")) + u' ' +
                                          QString::number(InstallRunState().LanguageID);
                           return true;
                       }});
    EXPECT_EQ(RunWith(QStringList{S("/start:0")} + c.Args), c.Result);
    QStringList expected;
    if (c.DialogAnswer)
        expected << S("language Corvel");
    if (c.Result)
        expected << S("install ") + S(c.Language);
    // The whole list is compared, so a dialog too many fails the test as well as a missing one.
    EXPECT_EQ(dialogs, expected);
    // The run leaves the installer's own language as it found it.
    EXPECT_EQ(LgText(S("ycuczlxbovcc")), S("Setup"));
}

// Answer 2 cancels, so the run ends without an install dialog. A single listed language is taken
// without asking. In the last case German drops out, 9 alone is left, and again there is nothing
// to ask.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    testing::Values(
        LanguageCase{"two_languages_ask", {"9", "1031"}, 111, {}, 1, true, "Installation 1031"},
        LanguageCase{"cancelled", {"9", "1031"}, 111, {}, 2, false, ""},
        LanguageCase{"one_language_switches_without_asking",
                     {"1031"},
                     111,
                     {"/lg:1031"},
                     0,
                     true,
                     "Installation 1031"},
        LanguageCase{"another_programs_language_is_not_offered",
                     {"9", "1031"},
                     7000,
                     {},
                     0,
                     true,
                     "Setup 9"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// The item loop.

struct LoopCase {
    const char* Name;
    TXUIErrorOptions Options;
    bool Result;
    // How many messages the user sees. The message and the outcome are separate: eoShow reports
    // the failure and the installation still succeeds.
    int Messages;
    bool RestRan; // the item after the failing one ran, and the log was saved; else the
                  // installation failed and took back what it had done
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.Name;
}

class ItemLoop : public Engine, public testing::WithParamInterface<LoopCase> {};

// Four steps run in order: the folder, first.txt, a folder that cannot be made, and last.txt. What
// exists afterwards tells whether the loop went past the third step or stopped there and undid the
// first two.
TEST_P(ItemLoop, FailuresFollowTheirErrorOptions) {
    const LoopCase& c = GetParam();
    TXInstall& script = *engine_->Script();
    AddApp(script, "Loop");
    AddFolder(script, S("<install>"));
    AddTextFile(script, S("<install>first.txt"));
    // A folder below a file cannot be made (error 20).
    AddFolder(script, S("<install>first.txt/sub/"))->ErrorOptions = c.Options;
    AddTextFile(script, S("<install>last.txt"));
    // Called once the script is complete, after the last item and application have been added and
    // adjusted.
    script.Prepare();
    InstallInto("Programs/Loop/");
    // Declared for its lifetime: it stays in scope until the test ends and so spans the Install()
    // call.
    TXInstallMacros macros;
    // Puts a value that is not the installer's into the store before the snapshot. A rollback that
    // wiped more than its own entries would then show up as a difference.
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();

    EXPECT_EQ(engine_->Install(), c.Result);
    const QString folder = Path(S("Programs/Loop/"));
    // first.txt was written before the failure, so in the abort case its absence proves a
    // rollback. last.txt is absent there because its step never came.
    EXPECT_EQ(QFileInfo::exists(folder + S("first.txt")), c.RestRan);
    EXPECT_EQ(QFileInfo::exists(folder + S("last.txt")), c.RestRan);
    EXPECT_EQ(QFileInfo::exists(folder + S("Loop.xui")), c.RestRan);
    ASSERT_EQ(shown.size(), c.Messages);
    if (c.Messages > 0) {
        const QString failure =
            S("A folder could not be created:\r\n") + folder + S("first.txt/sub/");
        // Only eoAbort adds the closing sentence, since with eoShow the installation goes on.
        EXPECT_EQ(shown[0].Text, c.Options == eoAbort
                                     ? failure + S("\r\nSetup cannot go on and stops here.")
                                     : failure);
        EXPECT_EQ(shown[0].Caption, S("Setup error"));
        EXPECT_EQ(shown[0].Icon, miError);
    }
    ASSERT_FALSE(progress.isEmpty());
    // The first report comes at 1 percent and names the first item's folder with the placeholder
    // already replaced by the real path.
    EXPECT_EQ(std::get<1>(progress.front()), 1);
    EXPECT_EQ(std::get<2>(progress.front()), folder);
    // After a failure the home and the store must match the snapshot exactly. Checking single
    // files would miss something left in another place.
    if (!c.RestRan) {
        host::Registry::ResetHives();
        EXPECT_EQ(HomeAndStore(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ItemLoop,
                         testing::Values(LoopCase{"ignore", eoIgnore, true, 0, true},
                                         LoopCase{"show", eoShow, true, 1, true},
                                         LoopCase{"abort", eoAbort, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Engine, UndoItemsGoToTheirLogOrToTheTemporaryEngine) {
    TXInstall& script = *engine_->Script();
    AddApp(script, "First");
    // The second application gets log 1. Items keep log 0 unless they say otherwise, so the folder
    // below belongs to "First".
    AddApp(script, "Second")->LogIdx = 1;
    AddFolder(script, S("<install>"));
    // Only an installation step: written, then undone when the installation ends.
    auto* temporary = AddTextFile(script, S("<install>unpacked.tmp"));
    temporary->Section = isTemp;
    bool seenTemporary = false;
    AddTextFile(script, S("<install>second.txt"))->LogIdx = 1;
    // Makes an item that is meant only for the uninstaller: it goes into the log picked by LogIdx,
    // although cache.db itself was never installed.
    const auto undoOnly = [&](uint8_t logIdx, const char* name) {
        auto* item = AddItem<TXUIDelFileItem>(script);
        item->IsUndo = true;
        item->LogIdx = logIdx;
        item->FileName = S("<install>") + S(name);
    };
    undoOnly(1, "cache.db");
    undoOnly(3, "nowhere.db"); // no fourth log: dropped
    // An undo-only item of a class that does not undo never reaches a log.
    auto* program = AddItem<TXUIExecuteItem>(script);
    program->IsUndo = true;
    program->FileName = S("/bin/true");
    script.Prepare();
    InstallInto("Programs/Two/");
    // The temporary file exists only between its own step and the end of the installation. It can
    // be seen because a later step, second.txt, still reports progress, so another item has to
    // follow the temporary one.
    engine_->OnProgress = [&](TXUISection, int, const QString&) {
        seenTemporary = seenTemporary || QFileInfo::exists(Path(S("Programs/Two/unpacked.tmp")));
    };
    TXInstallMacros macros;
    ASSERT_TRUE(engine_->Install());
    EXPECT_TRUE(seenTemporary);
    EXPECT_FALSE(QFileInfo::exists(Path(S("Programs/Two/unpacked.tmp"))));

    // Loads a saved log and turns each step into its class name plus the path below the install
    // folder. Deleting ".../Programs/Two/second.txt" becomes "TXUIDelFileItem second.txt".
    const auto logOf = [&](const char* title) {
        host::Owned<TXUndo> log(host::Construct<TXUndo>());
        EXPECT_TRUE(LoadUninstallLog(Path(S("Programs/Two/")) + S(title) + S(".xui"), *log));
        QStringList steps;
        for (int i = 0; i < log->Items().Count(); ++i) {
            QString text;
            log->Items().Items(i)->Describe(text);
            steps << log->Items().Items(i)->ClassName() + u' ' +
                         text.mid(Path(S("Programs/Two/")).size());
        }
        return steps;
    };
    const QStringList first = logOf("First");
    // The path is the install folder itself, so nothing is left after the space once the folder's
    // own length is cut off.
    EXPECT_EQ(first.first(), S("TXUIDelFolderItem "));
    // The temporary file was undone by the installation itself, so the uninstaller must not hear
    // of it.
    EXPECT_FALSE(first.join(u'\n').contains(S("unpacked")));
    EXPECT_FALSE(first.join(u'\n').contains(S("Execute")));
    const QStringList second = logOf("Second");
    // The delete step derived from the installed file and the undo-only item share one log and
    // keep the order of the script.
    EXPECT_EQ(second.mid(0, 2),
              (QStringList{S("TXUIDelFileItem second.txt"), S("TXUIDelFileItem cache.db")}));
    EXPECT_FALSE(second.join(u'\n').contains(S("nowhere")));
}

TEST_F(Engine, TheEndOfAnInstallationNeverDeletesThroughALinkPutInPlaceOfItsFolder) {
    // The user's own file, where a link put in place of the installation folder leads.
    ASSERT_TRUE(QDir().mkpath(Path(S("mine/work"))));
    // The path below "mine" repeats the one below the install folder. Once the link is in place,
    // "Programs/Two/work/unpacked.tmp" leads to this very file, and a deletion by plain path would
    // hit it.
    ASSERT_TRUE(WriteWholeFile(Path(S("mine/work/unpacked.tmp")), "mine"));
    TXInstall& script = *engine_->Script();
    AddFolder(script, S("<install>work/"));
    AddTextFile(script, S("<install>work/unpacked.tmp"))->Section = isTemp;
    // It also provides one more progress report after the temporary file is written, which gives
    // the callback its chance to swap the folder.
    AddItem<TXUIXIniItem>(script); // a step that touches nothing
    script.Prepare();
    InstallInto("Programs/Two/");
    const QString folder = Path(S("Programs/Two"));
    // Once the step that lasts only the installation is done, the folder becomes a link.
    engine_->OnProgress = [&](TXUISection, int, const QString&) {
        // The second condition keeps the swap to a single time. Afterwards the file still seems to
        // exist, because the check follows the link to the user's copy.
        if (QFileInfo::exists(folder + S("/work/unpacked.tmp")) && !QFileInfo(folder).isSymLink()) {
            ASSERT_TRUE(QFile::rename(folder, folder + S(".real")));
            ASSERT_TRUE(QFile::link(Path(S("mine")), folder));
        }
    };
    TXInstallMacros macros;
    // The result is left open on purpose: the test is about the user's file, not about whether
    // such an installation counts as successful.
    engine_->Install();
    // An ASSERT inside the callback leaves only the callback. This check makes sure the swap
    // really happened, since without it the next line would prove nothing.
    ASSERT_TRUE(QFileInfo(folder).isSymLink());
    EXPECT_EQ(ReadWholeFile(Path(S("mine/work/unpacked.tmp"))), "mine");
}

TEST_F(Engine, AFailedInstallationTakesBackItsStepsNeverThroughALink) {
    // A second application's folder outside the home; the user's own file lies where a link
    // put inside that folder would lead.
    QTemporaryDir outside;
    const QString tool = outside.filePath(S("Tool/"));
    ASSERT_TRUE(QDir().mkpath(outside.filePath(S("mine/deeper"))));
    ASSERT_TRUE(WriteWholeFile(outside.filePath(S("mine/deeper/work.txt")), "mine"));
    TXInstall& script = *engine_->Script();
    AddApp(script, "First");
    TXUIAppItem* second = AddApp(script, "Second");
    second->LogIdx = 1;
    // This application has an absolute folder of its own, so its log path is replaced as well.
    // Otherwise the log would go to the first application's folder.
    second->Folder = tool;
    second->UILog = tool + S("Second.xui");
    AddFolder(script, S("<install>"));
    AddFolder(script, tool + S("sub/deeper/"))->LogIdx = 1;
    AddTextFile(script, tool + S("sub/deeper/work.txt"))->LogIdx = 1;
    AddTextFile(script, S("<install>first.txt"));
    // The step that fails on purpose. It comes last, so both applications have files to take back
    // when the rollback begins.
    AddFolder(script, S("<install>first.txt/sub/"))->ErrorOptions = eoAbort;
    script.Prepare();
    InstallInto("Programs/Two/");
    // Once the second application's file is written, a folder on its way becomes a link.
    engine_->OnProgress = [&](TXUISection, int, const QString&) {
        const QString sub = tool + S("sub");
        // The link replaces a folder in the middle of the path: "sub/deeper/work.txt" now leads to
        // "mine/deeper/work.txt". The last folder and the file look ordinary, so checking only
        // those would not reveal the link.
        if (QFileInfo::exists(sub + S("/deeper/work.txt")) && !QFileInfo(sub).isSymLink()) {
            ASSERT_TRUE(QFile::rename(sub, sub + S(".real")));
            ASSERT_TRUE(QFile::link(outside.filePath(S("mine")), sub));
        }
    };
    TXInstallMacros macros;
    EXPECT_FALSE(engine_->Install());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Text.endsWith(S("Setup cannot go on and stops here.")));
    // The link itself is still there too: the rollback neither went through it nor removed it.
    ASSERT_TRUE(QFileInfo(tool + S("sub")).isSymLink());
    EXPECT_EQ(ReadWholeFile(outside.filePath(S("mine/deeper/work.txt"))), "mine");
    // The rollback goes on where it can: the first application's file is gone although part of the
    // second one's was out of reach.
    EXPECT_FALSE(QFileInfo::exists(Path(S("Programs/Two/first.txt"))));
}

TEST_F(Engine, ALogThatCannotBeSavedFailsTheInstallationAndLeavesNothing) {
    TXInstall& script = *engine_->Script();
    // No item creates the folder "missing", so the log has nowhere to go. The failure therefore
    // comes from saving the log and not from one of the script's steps.
    AddApp(script, "Corvel")->UILog = S("<install>missing/Corvel.xui");
    AddFolder(script, S("<install>"));
    script.Prepare();
    InstallInto("Programs/Corvel/");
    TXInstallMacros macros;
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    EXPECT_FALSE(engine_->Install());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, LgText(S("ymxueqqcarub")));
    EXPECT_EQ(shown[0].Icon, miError);
    // Its folder and its entry in the list of installed programs are taken back.
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

TEST_F(Engine, AnEntryThatCannotBeSavedFailsTheInstallationAndLeavesNothing) {
    TXInstall& script = *engine_->Script();
    AddApp(script, "Corvel");
    AddFolder(script, S("<install>"));
    AddTextFile(script, S("<install>corvel"));
    script.Prepare();
    InstallInto("Programs/Corvel/");
    TXInstallMacros macros;
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    // The settings store lies on a full disk; the installation folder has room, so its log
    // is written.
    host::Registry::SetSaveHook([](const QString&) { return false; });
    const bool installed = engine_->Install();
    // The hook is global. It is removed before the first ASSERT, which could leave the test early
    // and pass the hook on to the next one.
    host::Registry::SetSaveHook({});
    EXPECT_FALSE(installed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, LgText(S("ymxueqqcarub")));
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

TEST_F(Engine, OnAFullDiskAFailedInstallationFreesRoomBeforeItTakesBackItsSettings) {
    TXInstall& script = *engine_->Script();
    // The log's folder is never made, which forces the failure. The test is about the rollback
    // that follows.
    AddApp(script, "Corvel")->UILog = S("<install>missing/Corvel.xui");
    AddFolder(script, S("<install>"));
    AddTextFile(script, S("<install>corvel"));
    // Comes after the program file, so its key is saved while that file already fills the disk. It
    // uses up the one save that still succeeds.
    auto* settings = AddItem<TXUIRegKeyItem>(script);
    settings->KeyName = S("Software\\Velmora\\Corvel");
    settings->SaveUndo = true;
    script.Prepare();
    InstallInto("Programs/Corvel/");
    TXInstallMacros macros;
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    // The program fills the disk but for the room the store takes with the settings key: while
    // it is there, no other save of the store succeeds (the entry is not made), and the log
    // cannot be saved either.
    const QString program = Path(S("Programs/Corvel/corvel"));
    int savesOnAFullDisk = 0;
    // While the program file exists, only the first save passes: the counter is 0 for the settings
    // key, and from 1 on every save is refused. Once the rollback has deleted the file, the left
    // side is true and saves work again. Settings taken back before the file would hit the
    // refusals, and the key would stay in the store.
    host::Registry::SetSaveHook(
        [&](const QString&) { return !QFileInfo::exists(program) || savesOnAFullDisk++ == 0; });
    const bool installed = engine_->Install();
    host::Registry::SetSaveHook({});
    EXPECT_FALSE(installed);
    // A count above 1 shows that at least one save was refused, so the full disk really played a
    // part.
    EXPECT_GT(savesOnAFullDisk, 1);
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

TEST_F(Engine, AnInstallFolderThatIsNotTheProgramsOwnIsRefused) {
    TXInstall& script = *engine_->Script();
    AddFolder(script, S("<install>"));
    AddTextFile(script, S("<install>file.txt"));
    script.Prepare();
    TXInstallMacros macros;
    // In turn: no folder, a relative one, the root, a folder directly below the root, the home
    // folder itself, a common folder in the home, and a path that climbs with "..". None of them
    // could be removed later as the program's own.
    for (const QString& folder : {QString(), S("relative/folder/"), S("/"), S("/opt/"),
                                  home.path() + u'/', Path(S("Documents/")), Path(S("a/../b/"))}) {
        SCOPED_TRACE(folder.toStdString());
        // Messages add up over the loop, so they are cleared to count one for each folder.
        shown.clear();
        InstallRunState().InstallFolder = folder;
        EXPECT_FALSE(engine_->Install());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].Text.contains(folder));
    }
    EXPECT_FALSE(QFileInfo::exists(Path(S("file.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Path(S("Documents/file.txt"))));
}

TEST_F(Engine, WindowsStayOpenAndNoStepStartsAgainWhileInstalling) {
    QWidget window;
    window.show();
    TXInstall& script = *engine_->Script();
    AddFolder(script, S("<install>"));
    script.Prepare();
    InstallInto("Programs/Busy/");
    // Each flag starts with the opposite of what is expected, so the test also fails when the
    // callback never runs.
    bool reentered = true, closed = true, busy = false;
    engine_->OnProgress = [&](TXUISection, int, const QString&) {
        busy = engine_->Busy();
        closed = window.close();
        // The inner call must return False at once. If it started an installation, that one would
        // report progress and call this again.
        reentered = engine_->Install();
    };
    TXInstallMacros macros;
    ASSERT_TRUE(engine_->Install());
    EXPECT_TRUE(busy);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(reentered);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(engine_->Busy());
    // The same window closes now, so the earlier refusal came from the running installation and
    // not from the window.
    EXPECT_TRUE(window.close());
}

// ---------------------------------------------------------------------------------------
// Programs that keep running.

const QString kTitle = S("Corvel Engine Test");

// Holds the program's lock and serves its channel, but never quits when asked.
CHILD_ROLE(stubborn_program) {
    // The lock lives as long as this function, so the program counts as running until its process
    // ends.
    std::unique_ptr<host::InstanceLock> lock;
    // The lock's name is the title passed by StartProgram with "Local\" before it, the same name
    // the tests give the application as its mutex. The separate exit codes tell a lock that was
    // not acquired (3) from a channel that could not listen (4).
    if (host::InstanceLock::Acquire(S("Local\\") + args.value(0), lock) !=
        host::InstanceLock::Outcome::Acquired)
        return 3;
    host::ChannelServer server([](host::ChannelMode, const host::ChannelMessage&) { return 0; });
    if (!server.Listen(args.value(0)))
        return 4;
    // Printed only when both the lock and the channel are in place, as the parent starts its
    // checks on this word. Output to a pipe is buffered, so without the flush the parent would
    // wait in vain.
    printf("ready\n");
    fflush(stdout);
    return QCoreApplication::exec();
}

// Starts this test program in Role as the running program; False when it did not get ready.
bool StartProgram(QProcess& child, const char* role) {
    StartChild(child, S(role), {kTitle});
    QByteArray output;
    return PumpUntil(
               [&] {
                   // The word can arrive in pieces, so the output is collected. The wait also ends
                   // when the child has died, which is why its state is looked at once more
                   // afterwards.
                   output += child.readAllStandardOutput();
                   return output.contains("ready") || child.state() == QProcess::NotRunning;
               },
               10000) &&
           child.state() == QProcess::Running;
}

struct RunningCase {
    const char* Name;
    const char* Role;  // running_program quits when asked, stubborn_program does not
    bool AskToClose;   // the application names its window
    int WarningAnswer; // 1 OK (the program has been ended meanwhile), 2 Cancel
    bool Result;
    int Warnings;
};

void PrintTo(const RunningCase& c, std::ostream* os) {
    *os << c.Name;
}

class RunningPrograms : public Engine, public testing::WithParamInterface<RunningCase> {};

// Starts a real second process, lets the engine find it by its lock, and compares the result with
// the number of warnings and progress reports.
TEST_P(RunningPrograms, AreAskedToCloseThenTheUserDecides) {
    const RunningCase& c = GetParam();
    QProcess child;
    ASSERT_TRUE(StartProgram(child, c.Role));
    const QString mutex = S("Local\\") + kTitle;
    // The program that ignores the request is not waited for the whole six seconds.
    const bool polite = QLatin1String(c.Role) == QLatin1String("running_program");
    // Stands in for the engine's wait. It ends as soon as the lock is free, so a program that does
    // quit costs only the time it needs.
    SetProgramCloseWait(
        [&](int ms) { PumpUntil([&] { return !MutexExists(mutex); }, polite ? ms : 200); });
    // For OK the program is ended before the answer is given, as if the user had closed it. A
    // check made after the answer finds no lock, so one warning is enough.
    answer = [&](const ShownMessage&) {
        if (c.WarningAnswer == 1) {
            child.kill();
            PumpUntilFinished(child);
        }
        return c.WarningAnswer;
    };
    TXUIAppItem* app = AddApp(*engine_->Script(), "Corvel");
    // The field holds several names, one to a line. Nobody holds the first one here, so the search
    // must go on to the second.
    app->Mutex = S("Local\\Other\n") + mutex;
    app->MutexTitle = S("Corvel");
    app->WndTitle = c.AskToClose ? kTitle : QString();

    EXPECT_EQ(engine_->CheckRunningApps(), c.Result);
    EXPECT_EQ(shown.size(), c.Warnings);
    if (!shown.isEmpty()) {
        EXPECT_EQ(shown[0].Caption, S("Setup"));
        EXPECT_EQ(shown[0].Buttons, TXMessageButtons::OKCancel);
        EXPECT_EQ(shown[0].Icon, miWarning);
        EXPECT_TRUE(shown[0].Text.startsWith(S("Corvel is still running.")));
    }
    // The "Closing" report belongs to the request to quit. Without a window title no request is
    // made and the warning comes at once.
    EXPECT_EQ(progress.size(), c.AskToClose ? 1 : 0);
    if (!progress.isEmpty()) {
        EXPECT_EQ(std::get<2>(progress[0]), S("Closing Corvel"));
    }
    // In the cancelled case the program is still running and has to be ended here, or its lock
    // would disturb the tests that use the same title.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        PumpUntilFinished(child);
    }
}

// In the first case the answer 2 must not matter: the program quits by itself, and a warning would
// turn the result to False.
INSTANTIATE_TEST_SUITE_P(Table, RunningPrograms,
                         testing::Values(RunningCase{"quits_when_asked", "running_program", true, 2,
                                                     true, 0},
                                         RunningCase{"ignores_the_request_and_user_cancels",
                                                     "stubborn_program", true, 2, false, 1},
                                         RunningCase{"no_window_is_warned_at_once",
                                                     "running_program", false, 1, true, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Engine, NothingIsInstalledWhileAProgramKeepsRunning) {
    QProcess child;
    ASSERT_TRUE(StartProgram(child, "stubborn_program"));
    // Returns at once, so the program that never quits does not hold up the test.
    SetProgramCloseWait([](int) {});
    answer = [](const ShownMessage&) { return 2; };
    TXUIAppItem* app = AddApp(*engine_->Script(), "Corvel");
    app->Mutex = S("Local\\") + kTitle;
    app->WndTitle = kTitle;
    AddFolder(*engine_->Script(), S("<install>"));
    engine_->Script()->Prepare();
    InstallInto("Programs/Corvel/");
    TXInstallMacros macros;
    EXPECT_FALSE(engine_->Install());
    // The check for running programs comes before the first item, so not even the install folder
    // is made.
    EXPECT_FALSE(QFileInfo::exists(Path(S("Programs/Corvel"))));
    child.kill();
    PumpUntilFinished(child);
}

// ---------------------------------------------------------------------------------------
// The demo run.

// Writes its working folder and arguments into the file named first, then ends.
CHILD_ROLE(demo_program) {
    // The engine passes "/demo" as argument 0 and the application's own parameters after it, so
    // the file to write is argument 1.
    QFile file(args.value(1));
    if (!file.open(QIODevice::WriteOnly))
        return 5;
    file.write((QDir::currentPath() + u'|' + args.join(u'|')).toUtf8());
    return 0;
}

class DemoRun : public Engine {
protected:
    // Prepares a small application whose program is this test executable, so that the demo run
    // starts a real process which reports how it was called.
    void SetUp() override {
        Engine::SetUp();
        TXInstall& script = *engine_->Script();
        script.Title = S("Corvel");
        script.DefaultFolderName = S("<wpf>Corvel");
        // The demo run uses this as the folder's name inside its private folder, while an ordinary
        // installation goes to DefaultFolderName.
        script.DefaultFolderExt = S("Corvel");
        TXUIAppItem* app = AddApp(script, "Corvel");
        app->Launch = QCoreApplication::applicationFilePath();
        // The quotes keep the file's path a single argument even if it contains spaces.
        // "<install>" lets the program report which folder the engine put in for it.
        app->LaunchParams = S("\"") + Path(S("seen.txt")) + S("\" <install>");
        const TXUIConditions both = ConditionBit(cdAlways) | ConditionBit(cdDemo);
        AddFolder(script, S("<install>"))->Condition = both;
        AddTextFile(script, S("<install>readme.txt"))->Condition = both;
        // Lacks the demo bit that the two items above carry, so it belongs to an ordinary
        // installation only.
        AddTextFile(script, S("<install>installed-only.txt"));
        script.Prepare();
        // The temporary folder is one of the test's own.
        ASSERT_TRUE(QDir().mkpath(Path(S("tmp"))));
        // Another file in the temporary folder, there to show a clean-up that deletes too much.
        ASSERT_TRUE(WriteWholeFile(Path(S("tmp/other.txt")), "kept"));
        TXPathValues paths = PathValues();
        paths.Temp = Path(S("tmp/"));
        SetPathValues(paths);
        // The child inherits the environment and learns its role from it, since the launch
        // parameters are part of what is being tested. TearDown removes it, because later tests
        // start children too.
        qputenv("CORVELLO_TEST_CHILD_ROLE", "demo_program");
    }
    void TearDown() override {
        qunsetenv("CORVELLO_TEST_CHILD_ROLE");
        Engine::TearDown();
    }
};

TEST_F(DemoRun, RunsTheProgramFromAPrivateFolderAndLeavesNothing) {
    InstallRunState().RunFlags = ConditionBit(cdDemo);
    TXInstallMacros macros;
    ASSERT_TRUE(engine_->DemoRun());
    const QStringList seen = QString::fromUtf8(ReadWholeFile(Path(S("seen.txt")))).split(u'|');
    // The working folder and three arguments, parted by "|".
    ASSERT_EQ(seen.size(), 4);
    // The reported working folder has no slash at its end, but the "<install>" argument has one.
    // With the slash added the two can be compared, which shows that the program was started in
    // the folder it was told about.
    const QString demoFolder = seen[0] + u'/';
    EXPECT_TRUE(demoFolder.startsWith(Path(S("tmp/kwsetup-demo-"))));
    EXPECT_TRUE(demoFolder.endsWith(S("/Corvel/")));
    EXPECT_EQ(seen.mid(1), (QStringList{S("/demo"), Path(S("seen.txt")), demoFolder}));
    // Only the demo's own folder went; the temporary folder's other files stay.
    EXPECT_EQ(QDir(Path(S("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{S("other.txt")});
    // The script is as it was, ready for an installation after the demo.
    const auto* readme = static_cast<TXUITextFileItem*>(engine_->Script()->Items().Items(1));
    EXPECT_EQ(readme->FileName, S("<install>readme.txt"));
    EXPECT_EQ(engine_->Script()->AppItems()->Items(0)->UILog, S("<install>Corvel.xui"));
}

TEST_F(DemoRun, AFolderNameLeadingOutOfTheDemoFolderIsRefused) {
    TXInstallMacros macros;
    // One name climbs at once, one is absolute, and one looks harmless at first: "a/../../b" goes
    // into a, back again and then one level out.
    for (const char* ext : {"../Corvel", "/home/Corvel", "a/../../b"}) {
        shown.clear();
        engine_->Script()->DefaultFolderExt = S(ext);
        EXPECT_FALSE(engine_->DemoRun()) << ext;
        EXPECT_EQ(shown.size(), 1);
    }
    // The program would have written this file, so its absence shows that it was never started.
    EXPECT_FALSE(QFileInfo::exists(Path(S("seen.txt"))));
    EXPECT_EQ(QDir(Path(S("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{S("other.txt")});
}

TEST_F(DemoRun, InstallingAfterTheDemoStartsFromTheDefaultFolder) {
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    // The payload takes over the whole script from SetUp, and the demo option makes the run open
    // the start dialog.
    payload->PayloadScript()->Assign(engine_->Script());
    payload->PayloadScript()->optAppDemo = true;
    ASSERT_TRUE(
        SaveFilerToFile(Path(S("dist/kwsetup.0")), TXInstallFiler::StaticClass(), payload.get()));
    startAnswer = 6;
    // The comparison gives 1 for the question with the Install button, and 0, which accepts
    // nothing, for any other message.
    answer = [](const ShownMessage& m) { return m.Buttons == TXMessageButtons::InstallNoThanks; };
    installDialog = [](TXInstallEngine& engine) { return engine.Install(); };
    ASSERT_TRUE(RunWith({S("/start:0")}));
    // The install dialog must be offered the default folder. The private folder of the demo is
    // gone by then and must not linger as the install folder.
    const QString folder = Path(S("Programs/Corvel/"));
    EXPECT_EQ(dialogs, (QStringList{S("start Corvel"), S("install ") + folder}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, S("You have tried Corvel. Would you like to install it now?"));
    EXPECT_TRUE(QFileInfo::exists(folder + S("readme.txt")));
    // This file is not part of the demo, so finding it shows that the second pass ran as a full
    // installation.
    EXPECT_TRUE(QFileInfo::exists(folder + S("installed-only.txt")));
    EXPECT_TRUE(QFileInfo::exists(folder + S("Corvel.xui")));
}

// ---------------------------------------------------------------------------------------
// The version search.

struct VersionCase {
    const char* Name;
    // The version written into the file, major number first. optcVersion is tested with the first
    // two numbers, optcBuild with the fourth.
    std::array<uint32_t, 4> File;
    const char* From;
    const char* To;
    TXUISearchCheckOptions Check;
    bool Found;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.Name;
}

class VersionSearch : public Engine, public testing::WithParamInterface<VersionCase> {};

// The script holds two search items, one for each method. FindOldVersion has to follow the case's
// bounds, while FindInstalledVersion must find the same file in every case.
TEST_P(VersionSearch, ComparesMajorAndMinorAsWholeNumbers) {
    const VersionCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(Path(S("old"))));
    ASSERT_TRUE(XInstallTests::WriteVersionedFile(Path(S("old/corvel")), c.File));
    auto* item = AddItem<TXUIFolderSearchVersionItem>(*engine_->Script());
    // "<install>" stands for the folder being searched here: the file lies only in "old", although
    // the install folder is set to "Programs/New/".
    item->FileName = S("<install>corvel");
    item->FromVersion = S(c.From);
    item->ToVersion = S(c.To);
    item->Options = c.Check;
    // This item answers the search for an existing installation and names its file without a
    // placeholder. The bound 99.0 lies above every version in the table, so the result depends
    // only on the folder.
    auto* installed = AddItem<TXUIFolderSearchVersionItem>(*engine_->Script());
    installed->Find = optfReinstall;
    installed->FileName = S("corvel");
    installed->ToVersion = S("99.0");
    InstallInto("Programs/New/");
    TXInstallMacros macros;
    EXPECT_EQ(engine_->FindOldVersion(Path(S("old"))), c.Found);
    EXPECT_TRUE(engine_->FindInstalledVersion(Path(S("old/"))));
    EXPECT_FALSE(engine_->FindInstalledVersion(Path(S("elsewhere"))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionSearch,
    testing::Values(
        VersionCase{"minor_10_after_9", {1, 10, 0, 0}, "1.5", "1.12", optcVersion, true},
        VersionCase{"minor_10_is_not_1", {1, 10, 0, 0}, "1.0", "1.2", optcVersion, false},
        VersionCase{"minor_12_after_5", {1, 12, 0, 0}, "1.0", "1.5", optcVersion, false},
        VersionCase{"bounds_hold", {2, 0, 0, 0}, "2.0", "2.0", optcVersion, true},
        VersionCase{"build_within", {4, 2, 0, 300}, "4.0.0.200", "4.9.0.400", optcBuild, true},
        VersionCase{"build_outside", {4, 2, 0, 500}, "4.0.0.200", "4.9.0.400", optcBuild, false},
        VersionCase{"no_version_is_0_0", {0, 0, 0, 0}, "1.0", "2.0", optcVersion, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Engine, UpgradeRunsItemsForTheEmptyVersionAndReportsFailures) {
    // The installation to upgrade.
    const QString old = Path(S("Programs/Old Corvel/"));
    ASSERT_TRUE(QDir().mkpath(old));
    // The test names the old folder but no old version, so the upgrade runs for the empty version.
    InstallRunState().OldFolder = old;
    TXInstall& script = *engine_->Script();
    // Adds an upgrade step that applies from the given version up to 9.0. The lower bound decides:
    // the empty one and "0.0" let the step run, "1.0" keeps it out.
    const auto upgrade = [&](const char* from, const QString& folder) {
        auto* item = AddFolder(script, folder);
        item->Section = isUpgrade;
        item->UpgFromVer = S(from);
        item->UpgToVer = S("9.0");
    };
    upgrade("", old + S("upgraded/"));
    upgrade("1.0", old + S("skipped/"));
    // A plain file where the third step needs a folder, so that step fails.
    ASSERT_TRUE(WriteWholeFile(old + S("file"), "x"));
    upgrade("0.0", old + S("file/below/"));
    // There is no result to check: a step's failure reaches the user only as a message.
    engine_->Upgrade();
    EXPECT_TRUE(QFileInfo::exists(old + S("upgraded")));
    EXPECT_FALSE(QFileInfo::exists(old + S("skipped")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text, S("A folder could not be created:\r\n") + old + S("file/below/"));

    // An item outside the installation it upgrades: nothing runs.
    shown.clear();
    // The earlier items stay in the script. With their folder removed, its return would show that
    // a step ran before the new item was refused, so the folders of all items must be checked
    // before the first one starts.
    ASSERT_TRUE(QDir(old + S("upgraded")).removeRecursively());
    upgrade("", Path(S("Documents/")));
    engine_->Upgrade();
    EXPECT_FALSE(QFileInfo::exists(old + S("upgraded")));
    EXPECT_FALSE(QFileInfo::exists(Path(S("Documents"))));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Text.contains(Path(S("Documents/")))) << shown[0].Text.toStdString();
}

} // namespace
