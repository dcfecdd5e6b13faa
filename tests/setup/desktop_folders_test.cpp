// Desktops the user's folder list names that are no desktop of the user's own: a folder
// another user can change (in another user's folder, another user's folder open to all, a
// sticky folder of root's), one reached through a link, a folder of the system and a name that
// is no text. Each is no desktop at all: the installation goes in without its desktop
// shortcut, writes nothing outside the user's own folders, and its uninstallation takes it
// out whole without touching that folder. A desktop that another user can change since the
// shortcut was put on it is not touched by the uninstallation either.
#include "setup/engine/install_engine.h"

#include "setup/actions/registry_actions.h"
#include "setup/base/string_functions.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XInstall;
using XInstallTests::AddLoggedItem;
using XInstallTests::RunOffscreen;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

bool MakeOwned(const QString& folder, uid_t owner, mode_t mode) {
    const QByteArray path = QFile::encodeName(folder);
    return QDir().mkpath(folder) && ::chown(path.constData(), owner, owner) == 0 &&
           ::chmod(path.constData(), mode) == 0;
}

// Whether anything is at Path (bytes, a link as itself).
bool Exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// Another user's id: nobody's where there is one.
uid_t OtherUser() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

// The folder the test works in holds the user's home, u, beside the folders of others:
// HOME, the settings and the data folders lie in u. The desktop entry's name is the
// process's own, since a row puts it in a folder every process shares.
class DesktopFolders : public XInstallTests::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        qputenv("HOME", QFile::encodeName(Home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home() + S("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Home() + S("/.local/share")));
        host::Registry::ResetHives();
        ResetPathValues();
        ASSERT_TRUE(QDir().mkpath(Home() + S("/Programs")));
        ASSERT_TRUE(QDir().mkpath(Home() + S("/.config")));
        StoreSomeoneElsesValue();
        engine_.reset(host::Construct<TXInstallEngine>(nullptr));
        MakeScript(*engine_->Script());
    }
    void TearDown() override {
        engine_.reset();
        TemporaryHome::TearDown();
    }

public:
    QString Home() const { return Path(S("u")); }
    QString EntryName() const { return S("Corvel %1").arg(::getpid()); }
    QString Folder() const { return Home() + S("/Programs/Corvel/"); }

    // The user's folder list names Desktop (its bytes as the list holds them).
    void ListDesktop(const QByteArray& desktop) {
        ASSERT_TRUE(testing_support::WriteWholeFile(Home() + S("/.config/user-dirs.dirs"),
                                                    "XDG_DESKTOP_DIR=\"" + desktop + "\"\n"));
        ResetPathValues();
    }

    // A vendor's script: the program with its uninstaller, a menu entry and a desktop
    // shortcut leading to it.
    void MakeScript(TXInstall& script) const {
        script.Title = S("Corvel");
        XInstallTests::AddLoggedApp(script, S("Corvel"), S("<install>kwuninstall"));
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = S("<install>");
        XInstallTests::AddLoggedFile(script, S("<install>kwuninstall"), "#!/bin/sh\n");
        XInstallTests::AddLoggedFile(script, S("<install>corvel"), "program");
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = S("<appdata>applications");
        for (const int folderId : {2, 0}) {
            auto* icon = AddLoggedItem<TXUIIconItem>(script);
            icon->Section = isIcon;
            icon->ErrorOptions = eoShow;
            icon->FolderID = folderId;
            icon->IsDesktop = folderId == 0;
            icon->LinkName = EntryName() + S(".lnk");
            icon->FileName = S("<install>corvel");
        }
    }

    bool Install() {
        engine_->Script()->Prepare();
        InstallRunState().InstallFolder = Folder();
        InstallRunState().CreateDesktopShortcut = true;
        const bool installed = engine_->Install();
        host::Registry::ResetHives();
        return installed;
    }

private:
    TXInstallMacros macros_;
    host::Owned<TXInstallEngine> engine_;
};

struct DesktopCase {
    const char* Name;
    // Makes the desktop folder and returns its name as the folder list gives it; empty when
    // the system here cannot make it (the row is skipped).
    std::function<QByteArray(DesktopFolders&)> Make;
    // The folder's bytes, when they are others than the list's text.
    std::function<QByteArray(DesktopFolders&)> Folder = {};
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
    *os << c.Name;
}

class NoDesktop : public DesktopFolders, public testing::WithParamInterface<DesktopCase> {};

TEST_P(NoDesktop, InstallsWithoutTheShortcutAndUninstallsWhole) {
    const QByteArray listed = GetParam().Make(*this);
    if (listed.isEmpty())
        GTEST_SKIP() << "the system here cannot make this folder for this user";
    ListDesktop(listed);
    const QByteArray desktop = GetParam().Folder ? GetParam().Folder(*this) : listed;
    const QByteArray shortcut = desktop + '/' + QFile::encodeName(EntryName()) + ".desktop";
    ASSERT_FALSE(Exists(shortcut));
    const QStringList before = Everything();
    const std::string homeAndStore = HomeAndStore();

    ASSERT_TRUE(Install()) << (shown.isEmpty() ? "" : shown[0].Text.toStdString());
    EXPECT_TRUE(shown.isEmpty()) << shown[0].Text.toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(Home() + S("/.local/share/applications/") + EntryName() + S(".desktop")));
    EXPECT_FALSE(Exists(shortcut));
    // Outside the home everything is as it was.
    const auto outsideHome = [](QStringList paths) {
        paths.removeIf([](const QString& p) { return p == S("/u") || p.startsWith(S("/u/")); });
        return paths.join(u'\n').toStdString();
    };
    EXPECT_EQ(outsideHome(Everything()), outsideHome(before));

    const auto run =
        RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + Folder() + S("corvel.xui\"")});
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), homeAndStore);
    EXPECT_FALSE(Exists(shortcut));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoDesktop,
    testing::Values(
        DesktopCase{
            "in_another_users_folder",
            [](DesktopFolders& t) {
                if (::geteuid() != 0 || !MakeOwned(t.Path(S("other")), OtherUser(), 0755) ||
                    !MakeOwned(t.Path(S("other/Desktop")), OtherUser(), 0755))
                    return QByteArray();
                return QByteArray("$HOME/../other/Desktop");
            },
            [](DesktopFolders& t) { return QFile::encodeName(t.Path(S("other/Desktop"))); }},
        DesktopCase{"in_another_users_folder_open_to_all",
                    [](DesktopFolders& t) {
                        const QString shared = t.Path(S("shared"));
                        if (::geteuid() != 0 || !MakeOwned(shared, OtherUser(), 0777))
                            return QByteArray();
                        return QFile::encodeName(shared);
                    }},
        DesktopCase{"in_a_sticky_folder_of_roots",
                    [](DesktopFolders&) {
                        struct stat st {};
                        if (::stat("/tmp", &st) != 0 || st.st_uid != 0 ||
                            (st.st_mode & 07777) != 01777)
                            return QByteArray();
                        return QByteArray("/tmp");
                    }},
        DesktopCase{"through_a_link",
                    [](DesktopFolders& t) {
                        EXPECT_TRUE(QDir().mkpath(t.Home() + S("/Real")));
                        EXPECT_TRUE(QFile::link(t.Home() + S("/Real"), t.Home() + S("/Desktop")));
                        return QByteArray("$HOME/Desktop");
                    },
                    [](DesktopFolders& t) { return QFile::encodeName(t.Home() + S("/Real")); }},
        DesktopCase{"at_etc", [](DesktopFolders&) { return QByteArray("/etc"); }},
        DesktopCase{
            "named_by_bytes_that_are_no_text",
            [](DesktopFolders& t) {
                const QByteArray name = "De\xff\xfesk";
                EXPECT_EQ(::mkdir((QFile::encodeName(t.Home()) + '/' + name).constData(), 0755), 0);
                return "$HOME/" + name;
            },
            [](DesktopFolders& t) { return QFile::encodeName(t.Home()) + "/De\xff\xfesk"; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A desktop that another user can change since the shortcut was put on it: the uninstaller
// touches nothing there and names the shortcut it left; the rest of the installation goes.
TEST_F(DesktopFolders, AShortcutOnADesktopOthersCanChangeSinceIsLeftThere) {
    const QString desktop = Home() + S("/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    ListDesktop("$HOME/Desktop");
    const QStringList before = Everything();
    ASSERT_TRUE(Install()) << (shown.isEmpty() ? "" : shown[0].Text.toStdString());
    const QString shortcut = desktop + u'/' + EntryName() + S(".desktop");
    ASSERT_TRUE(QFileInfo::exists(shortcut));

    ASSERT_EQ(::chmod(QFile::encodeName(desktop).constData(), 0777), 0);
    const auto run =
        RunOffscreen(S(KWUNINSTALL_PATH), {S("/file:\"") + Folder() + S("corvel.xui\"")});
    EXPECT_EQ(run.Code, 2) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(shortcut)) << run.Errors.toStdString();
    QStringList left = before;
    left << S("/u/Desktop/") + EntryName() + S(".desktop");
    left.sort();
    EXPECT_EQ(Everything(), left);
}

} // namespace
