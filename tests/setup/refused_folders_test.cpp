// Folders a new installation refuses before it writes anything, with a message that says
// why: names its uninstall entry could not carry or the system could not hold, a hidden
// folder, a home that HOME does not name or that is read-only, and folders another user can
// change, which the uninstaller refuses too, as it refuses a folder on a read-only file
// system, saying so; and a menu folder another user can change, named as the folder the
// menu entry would go in. And what the folder rule does not refuse: what Setup makes for a
// user whose umask lets a shared group write, and a folder named through the home's real path.
#include "setup/engine/install_engine.h"

#include "setup/actions/install_folder_check.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XInstall;
using XInstallTests::AddLoggedApp;
using XInstallTests::AddLoggedFile;
using XInstallTests::AddLoggedItem;
using XInstallTests::RunOffscreen;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

bool SetMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A vendor's installation with its uninstaller and log in its folder and a file in a
// subfolder.
class NewInstallation : public XInstallTests::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(S("Programs"))));
        engine_.reset(host::Construct<TXInstallEngine>(nullptr));
        TXInstall& script = *engine_->Script();
        script.Title = S("Corvel");
        AddLoggedApp(script, S("Corvel"), S("<install>kwuninstall"));
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = S("<install>");
        AddLoggedFile(script, S("<install>kwuninstall"), "#!/bin/sh\n");
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = S("<install>lang");
        AddLoggedFile(script, S("<install>lang/en.lng"), "English");
    }
    void TearDown() override {
        engine_.reset();
        TemporaryHome::TearDown();
    }

    bool Install(const QString& folder) {
        engine_->Script()->Prepare();
        InstallRunState().InstallFolder = folder;
        return engine_->Install();
    }
    TXInstall& Script() { return *engine_->Script(); }
    // Runs the uninstaller on Log without a screen; its exit status, its messages in Errors.
    static int Uninstall(const QString& log, QString* errors) {
        const auto run = RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + log + u'"'}, 60);
        *errors = run.Errors;
        return run.Code;
    }

    TXInstallMacros macros_;
    host::Owned<TXInstallEngine> engine_;
};

struct RefusedCase {
    const char* Name;
    // Changes the script or the home; the folder to install into.
    std::function<QString(NewInstallation&, TXInstall&)> Prepare;
    TXFolderVerdict Verdict;
    // The path the reason names, from the folder.
    std::function<QString(const QString& folder)> Named;
    // Words the message says it in, when the row names them.
    const char* Words = nullptr;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.Name;
}

class RefusedFolders : public NewInstallation, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolders, AreRefusedSayingWhyBeforeAnythingIsWritten) {
    const QString folder = GetParam().Prepare(*this, Script());
    const std::string before = HomeAndStore();
    EXPECT_FALSE(Install(folder));
    ASSERT_EQ(shown.size(), 1);
    const QString reason = FolderRefusalReason({GetParam().Verdict, GetParam().Named(folder)});
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_TRUE(shown[0].Text.contains(reason)) << shown[0].Text.toStdString();
    EXPECT_TRUE(shown[0].Text.contains(folder)) << shown[0].Text.toStdString();
    if (GetParam().Words) {
        EXPECT_TRUE(shown[0].Text.contains(S(GetParam().Words))) << shown[0].Text.toStdString();
    }
    EXPECT_EQ(HomeAndStore(), before);
    EXPECT_TRUE(GetUninstallKeyNames(kHKeyCurrentUser).isEmpty());
}

QString Itself(const QString& folder) {
    return folder;
}
QString Uninstaller(const QString& folder) {
    return folder + S("kwuninstall");
}
// Below the programs folder, parts of Part characters until the path has Length bytes.
QString FolderOfLength(const QString& programs, int length, int part) {
    QString folder = WithTrailingSlash(programs);
    while (folder.size() + part + 1 < length)
        folder += QString(part, u'x') + u'/';
    return folder + QString(length - int(folder.size()) - 1, u'y') + u'/';
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFolders,
    testing::Values(
        RefusedCase{"a_double_quote",
                    [](auto& t, TXInstall&) { return t.Path(S("Programs/Say \"Hi\"/")); },
                    TXFolderVerdict::ForbiddenCharacter, Itself},
        RefusedCase{"a_dollar", [](auto& t, TXInstall&) { return t.Path(S("Programs/$HOME/")); },
                    TXFolderVerdict::ForbiddenCharacter, Itself},
        RefusedCase{"a_backquote", [](auto& t, TXInstall&) { return t.Path(S("Programs/`id`/")); },
                    TXFolderVerdict::ForbiddenCharacter, Itself},
        RefusedCase{"a_backslash", [](auto& t, TXInstall&) { return t.Path(S("Programs/a\\b/")); },
                    TXFolderVerdict::ForbiddenCharacter, Itself},
        RefusedCase{"a_line_break", [](auto& t, TXInstall&) { return t.Path(S("Programs/a\nb/")); },
                    TXFolderVerdict::ForbiddenCharacter, Itself},
        RefusedCase{"a_log_named_with_a_dollar",
                    [](auto& t, TXInstall& s) {
                        s.AppItems()->Items(0)->UILog = S("<install>$corvel.xui");
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::ForbiddenCharacter,
                    [](const QString& f) { return f + S("$corvel.xui"); }},
        RefusedCase{"an_uninstaller_named_with_a_control_character",
                    [](auto& t, TXInstall& s) {
                        s.AppItems()->Items(0)->UIExe = S("<install>kw\x01uninstall");
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::ForbiddenCharacter,
                    [](const QString& f) { return f + S("kw\x01uninstall"); }},
        RefusedCase{"a_replacement_character",
                    [](auto& t, TXInstall&) { return t.Path(S("Programs/Caf\uFFFD/")); },
                    TXFolderVerdict::UndecodableName, Itself},
        RefusedCase{"a_file_named_with_a_replacement_character",
                    [](auto& t, TXInstall& s) {
                        AddLoggedFile(s, S("<install>lang/\uFFFD.lng"), "?");
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::UndecodableName,
                    [](const QString& f) { return f + S("lang/\uFFFD.lng"); }},
        // The folder fits; its files, with the temporary ending they are written under, do
        // not.
        RefusedCase{"a_path_over_the_limit_with_its_files",
                    [](auto& t, TXInstall&) {
                        return FolderOfLength(t.Path(S("Programs")), PATH_MAX - 12, 200);
                    },
                    TXFolderVerdict::PathTooLong, Uninstaller},
        RefusedCase{
            "a_folder_over_the_limit",
            [](auto& t, TXInstall&) { return FolderOfLength(t.Path(S("Programs")), 4292, 200); },
            TXFolderVerdict::PathTooLong, Uninstaller},
        RefusedCase{"a_name_over_the_limit",
                    [](auto& t, TXInstall&) {
                        return t.Path(S("Programs/")) + QString(NAME_MAX + 1, u'n') + u'/';
                    },
                    TXFolderVerdict::NameTooLong, Uninstaller},
        RefusedCase{"a_file_name_over_the_limit_with_its_temporary_ending",
                    [](auto& t, TXInstall& s) {
                        AddLoggedFile(s, S("<install>") + QString(NAME_MAX - 5, u'f'), "f");
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::NameTooLong,
                    [](const QString& f) { return f + QString(NAME_MAX - 5, u'f'); }},
        RefusedCase{"a_home_whose_name_is_not_text",
                    [](auto& t, TXInstall&) {
                        qputenv("HOME", QFile::encodeName(t.Path(S("h"))) + "\xff");
                        ResetPathValues();
                        return QDir::homePath() + S("/Programs/Corvel/");
                    },
                    TXFolderVerdict::UndecodableHome,
                    [](const QString&) { return QDir::homePath(); }},
        RefusedCase{"a_hidden_folder",
                    [](auto& t, TXInstall&) { return t.Path(S(".local/Corvel/")); },
                    TXFolderVerdict::Hidden, [](const QString& f) { return ParentFolder(f); },
                    "~/.local is a hidden folder"},
        RefusedCase{"a_home_not_set",
                    [](auto& t, TXInstall&) {
                        qunsetenv("HOME");
                        ResetPathValues();
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::HomeNotSet, [](const QString&) { return QString(); },
                    "HOME, which names your home folder, is not set"},
        RefusedCase{"a_relative_home",
                    [](auto& t, TXInstall&) {
                        qputenv("HOME", "relative/home");
                        ResetPathValues();
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::HomeNotAbsolute,
                    [](const QString&) { return S("relative/home"); },
                    "is relative/home: not a path from the root"},
        RefusedCase{"a_folder_on_the_way_that_everyone_may_change",
                    [](auto& t, TXInstall&) {
                        EXPECT_TRUE(SetMode(t.Path(S("Programs")), 0777));
                        return t.Path(S("Programs/Corvel/"));
                    },
                    TXFolderVerdict::WritableByOthers,
                    [](const QString& f) { return ParentFolder(f); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A folder the pass makes is judged once made: one made by the time a step runs that
// another user can change ends the pass there.
TEST_F(NewInstallation, AFolderOthersCanChangeOnceMadeEndsThePass) {
    const QString folder = Path(S("Programs/Corvel/"));
    bool changed = false;
    engine_->OnProgress = [&](TXUISection, int, const QString&) {
        if (!changed)
            changed = QDir().mkpath(folder) && SetMode(folder, 0777);
    };
    EXPECT_FALSE(Install(folder));
    ASSERT_TRUE(changed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(
        shown[0].Text.contains(FolderRefusalReason({TXFolderVerdict::WritableByOthers, folder})))
        << shown[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + S("kwuninstall")));
}

// The menu folder is the installation's own place for its menu entry: one another user can
// change is named with the reason when the installation's folder is checked, before anything
// is written, and the steps that put the entry there are never reached.
TEST_F(NewInstallation, AMenuFolderOthersCanChangeIsNamedWithWhyBeforeAnythingIsWritten) {
    auto* icon = AddLoggedItem<TXUIIconItem>(Script());
    icon->Section = isIcon;
    icon->FolderID = kProgramsFolderID;
    icon->LinkName = S("Corvel.lnk");
    icon->FileName = S("<install>kwuninstall");
    const QString menu = Path(S(".local/share/applications/"));
    ASSERT_TRUE(QDir().mkpath(menu));
    ASSERT_TRUE(SetMode(menu, 0777));
    const std::string before = HomeAndStore();
    const QString folder = Path(S("Programs/Corvel/"));
    EXPECT_FALSE(Install(folder));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Text,
              SafeFormat(LgText(S("ymsvkqdhwtpo")),
                         {menu, FolderRefusalReason({TXFolderVerdict::WritableByOthers, menu})}));
    EXPECT_EQ(HomeAndStore(), before);

    // Once the folder is the user's alone again, the installation goes in with its entry.
    ASSERT_TRUE(SetMode(menu, 0755));
    shown.clear();
    EXPECT_TRUE(Install(folder)) << (shown.isEmpty() ? "" : shown[0].Text.toStdString());
    EXPECT_TRUE(QFileInfo::exists(menu + S("Corvel.desktop")));
}

// Restores the umask and, where the test changed it, the group of what the process makes.
class MakingAs {
public:
    MakingAs(mode_t mask, std::optional<gid_t> group)
        : mask_(::umask(mask)), group_(::getegid()), changed_(group && ::setegid(*group) == 0) {}
    ~MakingAs() {
        ::umask(mask_);
        if (changed_)
            (void)::setegid(group_);
    }
    bool GroupChanged() const { return changed_; }

private:
    mode_t mask_;
    gid_t group_;
    bool changed_;
};

bool OthersMayWrite(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
           (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// A user whose primary group is shared (nobody's "nogroup"; for the administrator, the
// "users" group the test makes with) and whose umask lets it write: what Setup makes is his
// alone all the same, so the installation goes in and its uninstaller takes it out.
TEST_F(NewInstallation, AUmaskLettingASharedGroupWriteInstallsAndUninstalls) {
    constexpr gid_t kUsers = 100;
    const MakingAs making(002, ::geteuid() == 0 ? std::optional<gid_t>(kUsers) : std::nullopt);
    ASSERT_TRUE(::geteuid() != 0 || making.GroupChanged());
    const QString folder = Path(S("Programs/Corvel/"));
    ASSERT_TRUE(Install(folder)) << (shown.isEmpty() ? "" : shown[0].Text.toStdString());
    EXPECT_TRUE(shown.isEmpty());
    for (const char* made : {"", "lang", "kwuninstall", "lang/en.lng"})
        EXPECT_FALSE(OthersMayWrite(folder + S(made))) << made;
    host::Registry::ResetHives();

    QString errors;
    EXPECT_EQ(Uninstall(folder + S("corvel.xui"), &errors), 0) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(GetUninstallKeyNames(kHKeyCurrentUser).isEmpty());
}

// The home reached through a link into /var (HOME=<home>/home2/u, the link home2 leading to
// <var>/home2): the folder chosen by the home's real path is taken, and installed and
// recorded, in the form HOME names it.
TEST_F(NewInstallation, AFolderNamedThroughTheHomesRealPathIsKeptInTheHomesForm) {
    const XInstallTests::HomeUnderVar var;
    if (!var.IsValid())
        GTEST_SKIP() << "no /var/tmp to put a home in";
    const QString real = var.Home();
    ASSERT_TRUE(QFile::link(var.Folder() + S("/home2"), Path(S("home2"))));
    const QString linked = Path(S("home2/u"));
    qputenv("HOME", QFile::encodeName(linked));
    ResetPathValues();

    ASSERT_TRUE(Install(real + S("/Programs/Corvel/")))
        << (shown.isEmpty() ? "" : shown[0].Text.toStdString());
    const QString folder = linked + S("/Programs/Corvel/");
    EXPECT_EQ(InstallRunState().InstallFolder, folder);
    host::Registry::ResetHives();
    const QList<TXUninstallEntry> entries = ReadUninstallEntries({kHKeyCurrentUser});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Folder, folder);
    EXPECT_EQ(entries[0].Log, folder + S("corvel.xui"));
    EXPECT_EQ(entries[0].Uninstaller, folder + S("kwuninstall"));

    QString errors;
    EXPECT_EQ(Uninstall(folder + S("corvel.xui"), &errors), 0) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// The uninstaller refuses an installation another user could change since, naming the
// folder and why, and removes it once that is undone.
TEST_F(NewInstallation, TheUninstallerRefusesAFolderOthersCanChangeSayingWhy) {
    const QString folder = Path(S("Programs/Corvel/"));
    ASSERT_TRUE(Install(folder));
    host::Registry::ResetHives();
    const QString log = folder + S("corvel.xui");
    ASSERT_TRUE(QFileInfo::exists(log));

    ASSERT_TRUE(SetMode(Path(S("Programs")), 0777));
    QString errors;
    EXPECT_EQ(Uninstall(log, &errors), 2);
    EXPECT_TRUE(errors.contains(folder)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(
        FolderRefusalReason({TXFolderVerdict::WritableByOthers, Path(S("Programs/"))})))
        << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + S("lang/en.lng")));

    ASSERT_TRUE(SetMode(Path(S("Programs")), 0755));
    EXPECT_EQ(Uninstall(log, &errors), 0) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A file system the administrator mounts in the test home, read-only once the
// installation is in; unmounted again at the end.
class MountedFileSystem {
public:
    explicit MountedFileSystem(const QString& folder) : folder_(QFile::encodeName(folder)) {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=4m,mode=0755") == 0;
    }
    ~MountedFileSystem() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", folder_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       "size=4m,mode=0755") == 0;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// An installation outside the home still records itself in the home: a read-only home is
// named as why it is refused.
TEST_F(NewInstallation, AReadOnlyHomeIsWhyAnInstallationOutsideItIsRefused) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    MountedFileSystem mounted(home.path());
    if (!mounted.Mounted())
        GTEST_SKIP() << "only the administrator mounts a file system";
    ASSERT_TRUE(mounted.MakeReadOnly());
    const QString folder = outside.path() + S("/Corvel/");
    EXPECT_FALSE(Install(folder));
    ASSERT_EQ(shown.size(), 1);
    const QString reason = FolderRefusalReason({TXFolderVerdict::ReadOnlyHome, home.path() + u'/'});
    EXPECT_TRUE(shown[0].Text.contains(reason)) << shown[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(NewInstallation, TheUninstallerSaysAReadOnlyFileSystemIsWhyNothingWasRemoved) {
    MountedFileSystem programs(Path(S("Programs")));
    if (!programs.Mounted())
        GTEST_SKIP() << "only the administrator mounts a file system";
    const QString folder = Path(S("Programs/Corvel/"));
    ASSERT_TRUE(Install(folder));
    host::Registry::ResetHives();
    ASSERT_TRUE(programs.MakeReadOnly());
    QString errors;
    EXPECT_EQ(Uninstall(folder + S("corvel.xui"), &errors), 2);
    EXPECT_TRUE(errors.contains(FolderRefusalReason({TXFolderVerdict::ReadOnly, folder})))
        << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + S("lang/en.lng")));
}

} // namespace
