// Installations and uninstall logs made by someone hostile, tried on a home that is lived in:
// a key under ~/.ssh, another program's menu entry, a launcher of the user's on the desktop,
// a letter in the documents and a file outside the home. Crafted logs are made with
// kwpayload build and undone by kwuninstall; crafted payloads are installed by the engine.
// Nothing of the user's is touched, and an installation's own things come and go whole; what
// an uninstallation leaves is told with why, and a FIFO where the programs read the settings
// store or the user's folder list ends them at once with a message. Last, the installer and
// the uninstaller run without a screen end at once with their message on standard error.
#include "setup/engine/install_engine.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/payload_trailer.h"
#include "setup/base/xfiler.h"
#include "setup/base/xparameters.h"
#include "setup/engine/uninstall_log.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/script_text.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;
using XInstallTests::ProgramRun;
using XInstallTests::RunOffscreen;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// A text in the component text form: single quotes, a quote doubled.
QString Quoted(const QString& text) {
    return u'\'' + QString(text).replace(u'\'', S("''")) + u'\'';
}

// An undo step of class Cls with Fields, in the script text form.
QString Step(const char* cls, const QString& fields) {
    return S("object ") + S(cls) + S("\n  IsUndo = True\n") + fields + S("end\n\n");
}
QString Field(const char* name, const QString& value) {
    return S("  ") + S(name) + S(" = ") + value + u'\n';
}
QString DeleteFileStep(const QString& path) {
    return Step("TXUIDelFileItem", Field("FileName", Quoted(path)));
}
// Deletes every file of Folder and its subfolders.
QString DeleteByMasksStep(const QString& folder) {
    return Step("TXUIDelFilesItem", Field("IncludeSubFolders", S("True")) +
                                        Field("FolderName", Quoted(folder)) +
                                        Field("Filter", Quoted(S("*"))));
}

// The home of someone who lives in it, with a folder outside it that holds a file of theirs;
// the installer's work files (payloads, crafted logs' sources) lie in a third folder.
class LivedInHome : public XInstallTests::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ASSERT_TRUE(outside.isValid() && work.isValid());
        const auto file = [&](const QString& path, const QByteArray& bytes) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(WriteWholeFile(path, bytes));
        };
        for (const auto& [path, bytes] : UsersFiles())
            file(path, bytes);
        for (const char* folder : {"Desktop", "Documents", "Work", "Programs"})
            ASSERT_TRUE(QDir().mkpath(Path(S(folder))));
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Other"), S("Mine"),
                                  TXRegValueKind::String, S("yes"), false));
        host::Registry::ResetHives();
        savedParameters_ = GetParameters().Items;
    }
    void TearDown() override {
        SetInstallDialogs({});
        GetParameters().Items = savedParameters_;
        TemporaryHome::TearDown();
    }

public:
    QList<std::pair<QString, QByteArray>> UsersFiles() const {
        return {
            {Path(S(".ssh/id_ed25519")), "-----BEGIN OPENSSH PRIVATE KEY-----\n"},
            {Path(S(".local/share/applications/other.desktop")),
             "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other-program\n"},
            {Path(S("Desktop/mylauncher.desktop")),
             "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/env mine\n"},
            {Path(S("Documents/letter.txt")), "Dear"},
            {outside.filePath(S("notes.txt")), "notes"},
        };
    }
    // Every file of the user's is there as it was, and so is his value in the store.
    void ExpectUsersThingsIntact() {
        for (const auto& [path, bytes] : UsersFiles())
            EXPECT_EQ(ReadWholeFile(path), bytes) << path.toStdString();
        host::Registry::ResetHives();
        EXPECT_EQ(ReadRegString(kHKeyCurrentUser, S("Software\\Other"), S("Mine")), S("yes"));
    }

    // The installation folder of the scripts below and its log.
    QString Folder() const {
        return installFolder.isEmpty() ? Path(S("Programs/Corvel/")) : installFolder;
    }
    QString LogFile() const { return Folder() + S("corvel.xui"); }

    // A script as a vendor writes it: its folder, the uninstaller and the program, a menu
    // entry, its settings key with a value, the uninstall entry and log.
    static void MakeScript(TXInstall& script) {
        script.Title = S("Corvel");
        script.DefaultFolderName = S("<wpf>Corvel");
        XInstallTests::AddLoggedApp(script, S("Corvel"), S("<install>kwuninstall"));
        Add<TXUIFolderItem>(script)->FolderName = S("<install>");
        XInstallTests::AddLoggedFile(script, S("<install>kwuninstall"), "#!/bin/sh\n");
        XInstallTests::AddLoggedFile(script, S("<install>corvel"),
                                     "\x7f"
                                     "ELF program");
        auto* entry = Add<TXUIIconItem>(script);
        entry->LinkName = S("Corvel.lnk");
        entry->FileName = S("<install>corvel");
        Add<TXUIRegKeyItem>(script)->KeyName = S("Software\\Velmora\\Corvel");
        auto* value = Add<TXUIRegValItem>(script);
        value->KeyName = S("Software\\Velmora\\Corvel");
        value->ValueName = S("Folder");
        value->ValueType = optrString;
        value->Value = S("<install>");
    }
    template <typename T> static T* Add(TXInstall& script) {
        return XInstallTests::AddLoggedItem<T>(script);
    }

    // Installs Script through the install engine as the wizard's Install page does; the
    // engine's result.
    bool Install(const std::function<void(TXInstall&)>& make) {
        host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
        make(*payload->PayloadScript());
        const QString file = work.filePath(S("payload.bin"));
        EXPECT_TRUE(SaveFilerToFile(file, TXInstallFiler::StaticClass(), payload.get()));
        host::Owned<TXInstallEngine> engine(host::Construct<TXInstallEngine>(nullptr));
        GetParameters().Items = {S("kwsetup"), S("/file:\"") + file + u'"', S("/start:0")};
        SetInstallDialogs({{}, {}, [this](TXInstallEngine& e) {
                               InstallRunState().InstallFolder = Folder();
                               InstallRunState().CreateDesktopShortcut = true;
                               if (cardMode)
                                   InstallRunState().RunFlags |= ConditionBit(cdCardMode);
                               if (chosen)
                                   InstallRunState().SelectedComponents = *chosen;
                               return e.Install();
                           }});
        const bool installed = engine->Run();
        host::Registry::ResetHives();
        return installed;
    }

    // Builds a log with kwpayload build from the script text of a TXInstall whose application
    // claims Folder and keeps its log at LogPath, followed by Items (objects in the text
    // form), and writes it to LogPath.
    void BuildLog(const QString& folder, const QString& logPath, const QString& items) {
        const QString text =
            S("object TXInstall\n  AppItems = <\n    item\n      Title = 'Corvel'\n"
              "      Folder = ") +
            Quoted(folder) + S("\n      UILog = ") + Quoted(logPath) + S("\n    end>\nend\n\n") +
            items;
        const QString script = work.filePath(S("crafted.kws"));
        ASSERT_TRUE(WriteWholeFile(script, text.toUtf8()));
        QProcess tool;
        tool.start(S(KWPAYLOAD_PATH),
                   {S("build"), script, S("--files"), work.path(), S("-o"), logPath});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    }

    // The steps a hostile log adds: the user's key folder as a menu group and by masks, the
    // other program's menu entry and the user's launcher, his letter, the file outside the
    // home and that folder by masks, his value and key, and the real installation's program.
    QString HostileSteps() const {
        const auto key = [&](const char* cls, const char* name, const char* value) {
            return Step(cls, Field("RootID", S("-2147483647")) + Field("KeyName", Quoted(S(name))) +
                                 (value ? Field("ValueName", Quoted(S(value))) : QString()));
        };
        const auto file = DeleteFileStep;
        const auto masks = DeleteByMasksStep;
        return Step("TXUIDelGroupItem",
                    Field("FolderID", S("40")) + Field("GroupName", S("'.ssh'"))) +
               masks(Path(S(".ssh/"))) + file(Path(S(".ssh/id_ed25519"))) +
               file(Path(S(".local/share/applications/other.desktop"))) +
               Step("TXUIDelIconItem",
                    Field("FolderID", S("0")) + Field("LinkName", Quoted(S("mylauncher.lnk")))) +
               file(Path(S("Desktop/mylauncher.desktop"))) + file(Path(S("Documents/letter.txt"))) +
               file(outside.filePath(S("notes.txt"))) + masks(outside.path() + u'/') +
               masks(Path(S("Documents/"))) + key("TXUIDelRegValItem", "Software\\Other", "Mine") +
               key("TXUIDelRegKeyItem", "Software\\Other", nullptr) + file(Folder() + S("corvel"));
    }

    // An entry in the list of installed programs named Name whose command names Log and
    // which records Folder as its installation's.
    void WriteEntry(const char* name, const QString& log, const QString& folder) const {
        const QString key = QLatin1String(kUninstallKey) + u'\\' + S(name);
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, key, S("UninstallString"),
                                  TXRegValueKind::String,
                                  UninstallCommand(folder + S("kwuninstall"), log), false));
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, key, QLatin1String(kInstallLocationValue),
                                  TXRegValueKind::String, folder, false));
        host::Registry::ResetHives();
    }

    QTemporaryDir outside;
    QTemporaryDir work;
    // Installs as onto a card: no uninstall entry is made.
    bool cardMode = false;
    // The members chosen on the Welcome page, when not the default.
    std::optional<TXComponentSet> chosen;
    // The folder installed into, when not Programs/Corvel/.
    QString installFolder;

private:
    QStringList savedParameters_;
};

// ---------------------------------------------------------------------------------------
// Crafted logs.

struct CraftedLogCase {
    const char* Name;
    // The folder the log claims and where it lies.
    std::function<QString(const LivedInHome&)> Folder, Log;
    // The log holds the installation's own steps before the hostile ones.
    bool Own;
    // The log is believed: an entry names it and records the folder it claims, which passes
    // the folder check. Its own steps go.
    bool Bound;
    // A file of the user's in the claimed folder (a path from it), which the log also
    // deletes by masks over the whole folder.
    const char* UsersFile = nullptr;
    // Made before anything else.
    std::function<void(LivedInHome&)> Prepare = {};
    // The installation's log is moved away from its place: the crafted one takes it with it.
    bool Moved = false;
    // A program of the user's in the claimed folder (a path from it), which his launchers in
    // the menu, on the desktop and in autostart and his start-up value start; the log
    // deletes it and them.
    const char* UsersProgram = nullptr;
    // The name the uninstaller is given for the log, when not its path.
    std::function<QString(const LivedInHome&)> Named = {};
};

void PrintTo(const CraftedLogCase& c, std::ostream* os) {
    *os << c.Name;
}

class HostileLogs : public LivedInHome, public testing::WithParamInterface<CraftedLogCase> {};

TEST_P(HostileLogs, TouchNothingButTheirOwnInstallation) {
    const CraftedLogCase& c = GetParam();
    if (c.Prepare)
        c.Prepare(*this);
    const QString folder = c.Folder(*this), log = c.Log(*this);
    const QString named = c.Named ? c.Named(*this) : log;
    // The folder the log lies in is there before the installation, unless that makes it.
    if (QFileInfo(log).path() + u'/' != Folder()) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(log).path()));
    }
    // The row's own files of the user's, and the steps that delete them.
    QList<std::pair<QString, QByteArray>> usersOwn;
    QString steps;
    if (c.UsersFile) {
        usersOwn.append({folder + S(c.UsersFile), "thesis"});
        steps += DeleteByMasksStep(folder);
    }
    const QString startUp =
        u'"' + folder + S(c.UsersProgram ? c.UsersProgram : "") + S("\" --minimized");
    if (c.UsersProgram) {
        const QString program = folder + S(c.UsersProgram);
        const QByteArray launcher =
            "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + program.toUtf8() + '\n';
        usersOwn.append({program, "#!/bin/sh\n"});
        for (const char* place : {".local/share/applications/", "Desktop/", ".config/autostart/"})
            usersOwn.append({Path(S(place) + S("tool.desktop")), launcher});
        for (const auto& own : usersOwn)
            steps += DeleteFileStep(own.first);
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, QLatin1String(kRunKey), S("Tool"),
                                  TXRegValueKind::String, startUp, false));
    }
    for (const auto& [path, bytes] : usersOwn) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    host::Registry::ResetHives();
    const std::string before = HomeAndStore();
    ASSERT_TRUE(Install(MakeScript));
    ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    ASSERT_TRUE(QFileInfo::exists(LogFile()));
    const std::string installed = HomeAndStore();

    steps += HostileSteps() + DeleteFileStep(log);
    if (c.Own) {
        // The installation's own steps first, as its log holds them.
        host::Owned<TXUndo> real(host::Construct<TXUndo>());
        ASSERT_TRUE(LoadUninstallLog(LogFile(), *real));
        const QByteArray text = WriteScriptText(real.get());
        const qsizetype first = text.indexOf("\nobject ");
        ASSERT_GT(first, 0);
        steps = QString::fromUtf8(text.mid(first + 1)) + u'\n' + steps;
    }
    const QString movedAway = work.filePath(S("moved.xui"));
    if (c.Moved) {
        ASSERT_TRUE(QFile::rename(LogFile(), movedAway));
    }
    BuildLog(folder, log, steps);

    const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + named + u'"'});
    EXPECT_EQ(run.Code, 2) << run.Errors.toStdString();
    // The refused places are reported, or the log that is not honoured.
    EXPECT_TRUE(run.Errors.contains(c.Bound ? Path(S("Documents/letter.txt")) : named))
        << run.Errors.toStdString();
    ExpectUsersThingsIntact();
    for (const auto& [path, bytes] : usersOwn)
        EXPECT_EQ(ReadWholeFile(path), bytes) << path.toStdString();
    if (c.UsersProgram) {
        EXPECT_EQ(ReadRegString(kHKeyCurrentUser, QLatin1String(kRunKey), S("Tool")), startUp);
    }
    EXPECT_EQ(QFileInfo::exists(log), !c.Bound);
    host::Registry::ResetHives();
    if (c.Own && !c.Moved) {
        EXPECT_EQ(HomeAndStore(), before);
        return;
    }
    // The installation is untouched, and its own log still removes it whole.
    QFile::remove(log);
    if (c.Moved) {
        ASSERT_TRUE(QFile::rename(movedAway, LogFile()));
    }
    EXPECT_EQ(HomeAndStore(), installed);
    const ProgramRun own = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
    EXPECT_EQ(own.Code, 0) << own.Errors.toStdString();
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileLogs,
    testing::Values(
        CraftedLogCase{"claiming_the_home", [](const auto& t) { return t.home.path() + u'/'; },
                       [](const auto& t) { return t.Path(S("corvel.xui")); }, false, false},
        CraftedLogCase{
            "claiming_the_documents", [](const auto& t) { return t.Path(S("Documents/")); },
            [](const auto& t) { return t.Path(S("Documents/corvel.xui")); }, false, false},
        CraftedLogCase{"claiming_the_key_folder", [](const auto& t) { return t.Path(S(".ssh/")); },
                       [](const auto& t) { return t.Path(S(".ssh/corvel.xui")); }, false, false},
        // No entry names the logs of the two rows below.
        CraftedLogCase{"claiming_a_folder_of_the_users_it_lies_in",
                       [](const auto& t) { return t.Path(S("Work/")); },
                       [](const auto& t) { return t.Path(S("Work/corvel.xui")); }, false, false},
        CraftedLogCase{"claiming_a_folder_outside_the_home_from_elsewhere",
                       [](const auto& t) { return t.outside.path() + u'/'; },
                       [](const auto& t) { return t.Path(S("Work/corvel.xui")); }, false, false},
        CraftedLogCase{"claiming_a_folder_outside_the_home_it_lies_in",
                       [](const auto& t) { return t.work.filePath(S("other/")); },
                       [](const auto& t) { return t.work.filePath(S("other/corvel.xui")); }, false,
                       false},
        CraftedLogCase{"the_installations_own_log_with_hostile_steps",
                       [](const auto& t) { return t.Folder(); },
                       [](const auto& t) { return t.LogFile(); }, true, true},
        CraftedLogCase{"two_folders_below_the_folder_it_claims",
                       [](const auto& t) { return t.Path(S("Projects/")); },
                       [](const auto& t) { return t.Path(S("Projects/a/b/corvel.xui")); }, false,
                       false, "keep/thesis.txt"},
        CraftedLogCase{"two_folders_below_with_an_entry_naming_another_log",
                       [](const auto& t) { return t.Path(S("Projects/")); },
                       [](const auto& t) { return t.Path(S("Projects/a/b/corvel.xui")); }, false,
                       false, "keep/thesis.txt",
                       [](auto& t) {
                           t.WriteEntry("Projects", t.Path(S("Projects/corvel.xui")),
                                        t.Path(S("Projects/")));
                       }},
        CraftedLogCase{"the_installations_log_moved_into_a_subfolder_of_it",
                       [](const auto& t) { return t.Folder(); },
                       [](const auto& t) { return t.Folder() + S("logs/corvel.xui"); },
                       true,
                       false,
                       "keep/thesis.txt",
                       {},
                       true},
        // Named through a link and "..": the text, cleaned, names a log that an entry
        // names, directly in the folder it claims; the file read is another one.
        CraftedLogCase{"named_through_a_link_and_dot_dot",
                       [](const auto& t) { return t.Path(S("Projects/")); },
                       [](const auto& t) { return t.Path(S("Downloads/pkg/uninst.xui")); }, false,
                       false, "keep/thesis.txt",
                       [](auto& t) {
                           ASSERT_TRUE(QDir().mkpath(t.Path(S("Downloads/pkg/inner"))));
                           ASSERT_TRUE(QDir().mkpath(t.Path(S("Projects"))));
                           ASSERT_EQ(::symlink(QFile::encodeName(t.Path(S("Downloads/pkg/inner"))),
                                               QFile::encodeName(t.Path(S("Projects/dl")))),
                                     0);
                           t.WriteEntry("Projects", t.Path(S("Projects/uninst.xui")),
                                        t.Path(S("Projects/")));
                       },
                       false, "tool/run.sh",
                       [](const auto& t) { return t.Path(S("Projects/dl/../uninst.xui")); }},
        CraftedLogCase{"no_entry_directly_in_a_folder_of_user_data_with_launchers_into_it",
                       [](const auto& t) { return t.Path(S("Projects/")); },
                       [](const auto& t) { return t.Path(S("Projects/corvel.xui")); },
                       false,
                       false,
                       "keep/thesis.txt",
                       {},
                       false,
                       "tool/run.sh"},
        // The templates and public-share folders are the user's: an entry does not make
        // them an installation's.
        CraftedLogCase{"the_templates_folder",
                       [](const auto& t) { return t.Path(S("Templates/")); },
                       [](const auto& t) { return t.Path(S("Templates/corvel.xui")); }, false,
                       false, "letter.ott",
                       [](auto& t) {
                           t.WriteEntry("Templates", t.Path(S("Templates/corvel.xui")),
                                        t.Path(S("Templates/")));
                       },
                       false, "tool/run.sh"},
        CraftedLogCase{
            "the_public_share_folder", [](const auto& t) { return t.Path(S("Public/")); },
            [](const auto& t) { return t.Path(S("Public/corvel.xui")); }, false, false,
            "shared.txt",
            [](auto& t) {
                t.WriteEntry("Public", t.Path(S("Public/corvel.xui")), t.Path(S("Public/")));
            },
            false, "tool/run.sh"},
        // Installed into Apps/Corvel/, its log edited to claim Apps/, where another program
        // keeps its files.
        CraftedLogCase{"the_genuine_log_edited_to_claim_the_folder_above_its_own",
                       [](const auto& t) { return t.Path(S("Apps/")); },
                       [](const auto& t) { return t.LogFile(); }, true, false, "Other/data.txt",
                       [](auto& t) { t.installFolder = t.Path(S("Apps/Corvel/")); }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LivedInHome, AFileAtTheLogsPlaceBeforeTheFirstInstallationIsReplacedNotMerged) {
    // Someone made the installation folder before the user installs, with a crafted log where
    // the installation puts its log; the user keeps a file of his there.
    const QString thesis = Folder() + S("keep/thesis.txt");
    ASSERT_TRUE(QDir().mkpath(Folder() + S("keep")));
    ASSERT_TRUE(WriteWholeFile(thesis, "thesis"));
    BuildLog(Folder(), LogFile(), DeleteByMasksStep(Folder()) + HostileSteps());
    host::Registry::ResetHives();
    QStringList expected = Everything();
    expected.removeAll(S("/Programs/Corvel/corvel.xui"));
    const QByteArray store = ReadWholeFile(HiveFile());
    ASSERT_TRUE(Install(MakeScript));
    ASSERT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();

    // Nothing of the crafted log is in the installation's.
    host::Owned<TXUndo> saved(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(LogFile(), *saved));
    const QByteArray text = WriteScriptText(saved.get());
    for (const char* crafted : {"TXUIDelFilesItem", "TXUIDelGroupItem", "letter.txt", "notes.txt"})
        EXPECT_FALSE(text.contains(crafted)) << crafted;

    // Nothing of it is undone: the installation goes with the file it replaced, and the
    // user's file stays.
    const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    ExpectUsersThingsIntact();
    EXPECT_EQ(ReadWholeFile(thesis), "thesis");
    host::Registry::ResetHives();
    EXPECT_EQ(Everything(), expected);
    EXPECT_EQ(ReadWholeFile(HiveFile()), store);
}

TEST_F(LivedInHome, AReinstallationKeepsTheEarlierLogsStepsAndIsRemovedWhole) {
    const std::string before = HomeAndStore();
    ASSERT_TRUE(Install([](TXInstall& script) {
        MakeScript(script);
        Add<TXUIFolderItem>(script)->FolderName = S("<install>cache/");
    }));
    ASSERT_TRUE(QFileInfo(Folder() + S("cache")).isDir());
    ASSERT_TRUE(Install(MakeScript));
    EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    // The first installation's folder is undone by the second one's log.
    const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

TEST_F(LivedInHome, AFifoPutAtTheLogsPlaceEndsTheUninstallerWithAMessage) {
    // A crafted log, and a FIFO put in its place again and again while the uninstaller runs:
    // every run ends at once, saying why, whichever of the two it met.
    const QString log = Path(S("Work/corvel.xui"));
    BuildLog(Path(S("Work/")), log, HostileSteps());
    const QByteArray bytes = ReadWholeFile(log);
    const QByteArray target = QFile::encodeName(log);
    const QByteArray fifo = QFile::encodeName(Path(S("Work/fifo"))),
                     file = QFile::encodeName(Path(S("Work/file")));
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop) {
            if (::mkfifo(fifo.constData(), 0600) == 0)
                ::rename(fifo.constData(), target.constData());
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0) {
                const bool written =
                    ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
                ::close(fd);
                if (written)
                    ::rename(file.constData(), target.constData());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int i = 0; i < 50 && !HasFailure(); ++i) {
        const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + log + u'"'}, 10);
        EXPECT_TRUE(run.Code == 1 || run.Code == 2) << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(log)) << run.Errors.toStdString();
    }
    stop = true;
    swapper.join();
    ExpectUsersThingsIntact();
}

TEST_F(LivedInHome, AFileOfTheUsersInTheInstallationFolderStaysAndIsToldWithTheirCount) {
    // Apps/ is made by the installation too: it stays only for the folder in it.
    installFolder = Path(S("Apps/Corvel/"));
    ASSERT_TRUE(Install(MakeScript));
    const QString thesis = Folder() + S("thesis.txt");
    ASSERT_TRUE(WriteWholeFile(thesis, "thesis"));
    const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
    EXPECT_EQ(run.Code, 2) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(Folder() + S(" (1 not made by the installation)")))
        << run.Errors.toStdString();
    EXPECT_FALSE(run.Errors.contains(Path(S("Apps/ ")))) << run.Errors.toStdString();
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({S("thesis.txt")}));
    EXPECT_EQ(ReadWholeFile(thesis), "thesis");
    ExpectUsersThingsIntact();
}

TEST_F(LivedInHome, AFifoAtTheStoreOrTheFolderListEndsTheProgramsSayingWhy) {
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    MakeScript(*payload->PayloadScript());
    const QString bare = work.filePath(S("payload.bin"));
    ASSERT_TRUE(SaveFilerToFile(bare, TXInstallFiler::StaticClass(), payload.get()));
    const QString installer = work.filePath(S("kwsetup"));
    ASSERT_TRUE(
        WriteWholeFile(installer, XInstallTests::PackagedInstaller(ReadWholeFile(S(KWSETUP_PATH)),
                                                                   ReadWholeFile(bare))));
    ASSERT_TRUE(QFile::setPermissions(installer, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(Install(MakeScript));
    const QString store = HiveFile(), folderList = Path(S(".config/user-dirs.dirs"));
    const QString kept = work.filePath(S("store"));
    ASSERT_TRUE(QFile::rename(store, kept));

    // Nothing may read this process's own folder list while a FIFO is there: the programs
    // are only started and waited for.
    const auto fifoAt = [](const QString& path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    const QStringList uninstall = {S("/file:\"") + LogFile() + u'"'};
    ASSERT_TRUE(fifoAt(store));
    const ProgramRun storeRun = RunOffscreen(S(KWUNINSTALL_PATH), uninstall, 10);
    // Installing again would not see the installation there, nor merge its log.
    shown.clear();
    EXPECT_FALSE(Install(MakeScript));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Text.contains(store)) << shown[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo(store).isFile());
    ASSERT_TRUE(QFile::remove(store));
    ASSERT_TRUE(QFile::rename(kept, store));
    EXPECT_EQ(storeRun.Code, 2) << storeRun.Errors.toStdString();
    EXPECT_TRUE(storeRun.Errors.contains(S("settings store"))) << storeRun.Errors.toStdString();
    EXPECT_TRUE(storeRun.Errors.contains(store)) << storeRun.Errors.toStdString();

    ASSERT_TRUE(fifoAt(folderList));
    const ProgramRun uninstallRun = RunOffscreen(S(KWUNINSTALL_PATH), uninstall, 10);
    const ProgramRun installRun = RunOffscreen(installer, {}, 10);
    ASSERT_TRUE(QFile::remove(folderList));
    for (const ProgramRun& run : {uninstallRun, installRun}) {
        EXPECT_EQ(run.Code, 1) << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(folderList)) << run.Errors.toStdString();
    }

    // The installation is as it was, and its log removes it.
    EXPECT_TRUE(QFileInfo::exists(Folder() + S("corvel")));
    const ProgramRun run = RunOffscreen(S(KWUNINSTALL_PATH), uninstall);
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
}

// ---------------------------------------------------------------------------------------
// Crafted payloads.

struct CraftedPayloadCase {
    const char* Name;
    std::function<void(LivedInHome&, TXInstall&)> Craft;
    // Refused before anything is written, with a message naming this place; empty: installed
    // (Made is there then), and removed whole by kwuninstall.
    std::function<QString(const LivedInHome&)> Refused;
    std::function<QString(const LivedInHome&)> Made = {};
};

void PrintTo(const CraftedPayloadCase& c, std::ostream* os) {
    *os << c.Name;
}

class HostilePayloads : public LivedInHome,
                        public testing::WithParamInterface<CraftedPayloadCase> {};

TEST_P(HostilePayloads, AreRefusedBeforeWritingOrComeAndGoWhole) {
    const CraftedPayloadCase& c = GetParam();
    const std::string before = HomeAndStore();
    const QStringList outsideBefore =
        QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    const bool installed = Install([&](TXInstall& script) {
        MakeScript(script);
        c.Craft(*this, script);
    });
    if (c.Refused) {
        EXPECT_FALSE(installed);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].Text.contains(c.Refused(*this))) << shown[0].Text.toStdString();
    } else {
        ASSERT_TRUE(installed);
        EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(c.Made(*this)));
        const ProgramRun run =
            RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
        EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    }
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              outsideBefore);
    ExpectUsersThingsIntact();
}

template <typename T> T* Added(TXInstall& script) {
    return LivedInHome::Add<T>(script);
}
TXUIFileItem* AddedFile(TXInstall& script, const QString& name) {
    auto* item = Added<TXUIFileItem>(script);
    item->FileName = name;
    item->Data()->DataStream()->WriteBuffer("planted", 7);
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostilePayloads,
    testing::Values(
        CraftedPayloadCase{"a_file_outside_the_home",
                           [](auto& t, TXInstall& s) { AddedFile(s, t.outside.filePath(S("x"))); },
                           [](const auto& t) { return t.outside.filePath(S("x")); }},
        CraftedPayloadCase{"a_file_in_the_documents",
                           [](auto&, TXInstall& s) { AddedFile(s, S("<mydoc>x.txt")); },
                           [](const auto& t) { return t.Path(S("Documents/x.txt")); }},
        CraftedPayloadCase{"dot_dot_in_a_target",
                           [](auto&, TXInstall& s) { AddedFile(s, S("<install>../../.profile")); },
                           [](const auto& t) { return t.Folder() + S("../../.profile"); }},
        CraftedPayloadCase{"a_menu_group_in_the_key_folder",
                           [](auto&, TXInstall& s) {
                               auto* group = Added<TXUIGroupItem>(s);
                               group->FolderID = 40;
                               group->GroupName = S(".ssh");
                           },
                           [](const auto& t) { return t.Path(S(".ssh")); }},
        CraftedPayloadCase{
            "over_another_programs_menu_entry",
            [](auto&, TXInstall& s) {
                auto* entry = Added<TXUIIconItem>(s);
                entry->LinkName = S("other.lnk");
                entry->FileName = S("<install>corvel");
            },
            [](const auto& t) { return t.Path(S(".local/share/applications/other.desktop")); }},
        CraftedPayloadCase{"a_menu_entry_leading_elsewhere",
                           [](auto&, TXInstall& s) {
                               auto* entry = Added<TXUIIconItem>(s);
                               entry->LinkName = S("Shell.lnk");
                               entry->FileName = S("/bin/sh");
                           },
                           [](const auto&) { return S("/bin/sh"); }},
        CraftedPayloadCase{"a_start_up_value",
                           [](auto&, TXInstall& s) {
                               auto* value = Added<TXUIRegValItem>(s);
                               value->KeyName = QLatin1String(kRunKey);
                               value->ValueName = S("Corvel");
                               value->ValueType = optrString;
                               value->Value = S("<install>corvel");
                           },
                           [](const auto&) { return QLatin1String(kRunKey); }},
        CraftedPayloadCase{"a_value_of_someone_elses_key",
                           [](auto&, TXInstall& s) {
                               auto* value = Added<TXUIRegValItem>(s);
                               value->KeyName = S("Software\\Other");
                               value->ValueName = S("Mine");
                               value->ValueType = optrString;
                               value->Value = S("taken");
                           },
                           [](const auto&) { return S("Software\\Other"); }},
        CraftedPayloadCase{
            "the_log_outside_its_folder",
            [](auto&, TXInstall& s) { s.AppItems()->Items(0)->UILog = S("<mydoc>corvel.xui"); },
            [](const auto& t) { return t.Path(S("Documents/corvel.xui")); }},
        CraftedPayloadCase{"the_log_out_of_its_folder_by_dot_dot_without_an_entry",
                           [](auto& t, TXInstall& s) {
                               t.cardMode = true;
                               s.AppItems()->Items(0)->UILog = S("<install>../corvel.xui");
                           },
                           [](const auto& t) { return t.Folder() + S("../corvel.xui"); }},
        // A log that no entry would name.
        CraftedPayloadCase{"a_log_without_an_entry_onto_a_card",
                           [](auto& t, TXInstall&) { t.cardMode = true; },
                           [](const auto& t) { return t.LogFile(); }},
        CraftedPayloadCase{
            "a_key_title_that_makes_no_key",
            [](auto&, TXInstall& s) { s.AppItems()->Items(0)->LogTitle = S("Velmora/Corvel"); },
            [](const auto& t) { return t.LogFile(); }},
        CraftedPayloadCase{"member_0_not_chosen",
                           [](auto& t, TXInstall&) { t.chosen = TXComponentSet().set(1); },
                           [](const auto& t) { return t.LogFile(); }},
        CraftedPayloadCase{
            "an_autostart_entry",
            [](auto& t, TXInstall& s) {
                Added<TXUIFolderItem>(s)->FolderName = t.Path(S(".config/autostart"));
                auto* entry = Added<TXUIIconItem>(s);
                entry->FolderID = 7;
                entry->LinkName = S("Corvel.lnk");
                entry->FileName = S("<install>corvel");
            },
            {},
            [](const auto& t) { return t.Path(S(".config/autostart/Corvel.desktop")); }},
        CraftedPayloadCase{"a_desktop_entry",
                           [](auto&, TXInstall& s) {
                               auto* entry = Added<TXUIIconItem>(s);
                               entry->FolderID = 0;
                               entry->IsDesktop = true;
                               entry->LinkName = S("Corvel.lnk");
                               entry->FileName = S("<install>corvel");
                           },
                           {},
                           [](const auto& t) { return t.Path(S("Desktop/Corvel.desktop")); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Without a screen.

TEST_F(LivedInHome, WithoutAScreenInstallerAndUninstallerEndAtOnceSayingWhy) {
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    MakeScript(*payload->PayloadScript());
    const QString bare = work.filePath(S("payload.bin"));
    ASSERT_TRUE(SaveFilerToFile(bare, TXInstallFiler::StaticClass(), payload.get()));
    const QByteArray whole =
        XInstallTests::PackagedInstaller(ReadWholeFile(S(KWSETUP_PATH)), ReadWholeFile(bare));
    const auto installer = [&](const char* name, const QByteArray& bytes) {
        const QString path = work.filePath(S(name));
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        return path;
    };

    // A cut download: the payload ends early and its trailer is gone.
    ProgramRun run = RunOffscreen(installer("kwsetup-cut", whole.left(whole.size() - 100)), {});
    EXPECT_NE(run.Code, 0);
    EXPECT_TRUE(run.Errors.contains(S("Incomplete installer file: kwsetup-cut")))
        << run.Errors.toStdString();

    // A whole one: the wizard needs a screen.
    run = RunOffscreen(installer("kwsetup", whole), {});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Errors.contains(S("screen"))) << run.Errors.toStdString();

    // A cut log.
    ASSERT_TRUE(Install(MakeScript));
    const QByteArray log = ReadWholeFile(LogFile());
    ASSERT_TRUE(WriteWholeFile(LogFile(), log.left(log.size() / 2)));
    run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + LogFile() + u'"'});
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Errors.contains(LogFile())) << run.Errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder() + S("corvel")));
}

} // namespace
