// The check of an installation's own folder takes a folder only as its cleaned form writes
// it: a folder whose text says one place and names another ("//", a "." or ".." part) is
// refused, wherever it leads. The user's folders are none, wherever his folder list puts
// them. The folders below the home are the user's, wherever the system puts homes.
#include "setup/actions/install_folder_check.h"

#include "setup/base/string_functions.h"
#include "setup/base/user_folder_list.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace XInstall;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

struct FolderCase {
    const char* Name;
    // The folder, from the home without its trailing "/".
    std::function<QString(const QString& home)> Folder;
    TXFolderVerdict Verdict;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.Name;
}

class InstallFolders : public XInstallTests::TemporaryHome,
                       public testing::WithParamInterface<FolderCase> {};

TEST_P(InstallFolders, AreTakenOnlyInTheirCleanedForm) {
    EXPECT_EQ(CheckInstallFolder(GetParam().Folder(home.path())), GetParam().Verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstallFolders,
    testing::Values(
        FolderCase{"the_home_with_a_doubled_slash", [](const QString& h) { return h + S("//"); },
                   TXFolderVerdict::Shared},
        FolderCase{"the_home_with_a_dot", [](const QString& h) { return h + S("/./"); },
                   TXFolderVerdict::Shared},
        FolderCase{"a_programs_folder_ending_in_a_dot",
                   [](const QString& h) { return h + S("/Programs/App/."); },
                   TXFolderVerdict::Shared},
        FolderCase{"a_system_folder_behind_a_leading_doubled_slash",
                   [](const QString&) { return S("//etc/x/"); }, TXFolderVerdict::Shared},
        FolderCase{"a_folder_of_opt_written_with_a_doubled_slash_and_dot_dot",
                   [](const QString&) { return S("/opt//x/../x/"); }, TXFolderVerdict::Shared},
        FolderCase{"a_folder_in_the_users_programs",
                   [](const QString& h) { return h + S("/Programs/App/"); },
                   TXFolderVerdict::Usable},
        FolderCase{"the_templates_folder", [](const QString& h) { return h + S("/Templates/"); },
                   TXFolderVerdict::Shared},
        FolderCase{"the_public_share_folder", [](const QString& h) { return h + S("/Public/"); },
                   TXFolderVerdict::Shared},
        FolderCase{"a_folder_in_the_templates_folder",
                   [](const QString& h) { return h + S("/Templates/App/"); },
                   TXFolderVerdict::Usable},
        // Only the administrator may write in /opt.
        FolderCase{"a_folder_of_opt", [](const QString&) { return S("/opt/App/"); },
                   ::geteuid() == 0 ? TXFolderVerdict::Usable : TXFolderVerdict::NotWritable}),
    [](const auto& info) { return std::string(info.param.Name); });

// The user's folder list may put his folders anywhere, and name folders the desktop has
// no name for: each is his, and so is every folder above one.
TEST_F(InstallFolders, TheUsersFolderListNamesHisFoldersWhereverItPutsThem) {
    const QString home = this->home.path();
    ASSERT_TRUE(QDir().mkpath(Path(S(".config"))));
    ASSERT_TRUE(testing_support::WriteWholeFile(Path(S(".config/user-dirs.dirs")),
                                                "# written by the desktop\n"
                                                "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
                                                "XDG_PUBLICSHARE_DIR=\"$HOME/Share/Public\"\n"
                                                "XDG_PROJECTS_DIR=\"$HOME/Code\"\n"));
    for (const char* shared : {"/Vorlagen/", "/Share/Public/", "/Share/", "/Code/"})
        EXPECT_EQ(CheckInstallFolder(home + S(shared)), TXFolderVerdict::Shared) << shared;
    EXPECT_EQ(CheckInstallFolder(home + S("/Code/App/")), TXFolderVerdict::Usable);
}

// Some systems put homes under /var (HOME=/var/home/u): the folders below the home are the
// user's all the same. A home reached through a link into /var names a folder of it below
// HOME; the folder named by the real path is taken only in that form.
TEST_F(InstallFolders, AHomeUnderVarHoldsTheUsersFoldersNamedAsHomeNamesThem) {
    const XInstallTests::HomeUnderVar var;
    if (!var.IsValid())
        GTEST_SKIP() << "no /var/tmp to put a home in";
    const QString real = var.Home();
    qputenv("HOME", QFile::encodeName(real));
    ResetPathValues();
    EXPECT_EQ(CheckInstallFolder(real + S("/Programs/App/")), TXFolderVerdict::Usable);
    EXPECT_EQ(CheckInstallFolder(var.Folder() + S("/App/")), TXFolderVerdict::Shared);

    const QString linked = Path(S("home2/u"));
    ASSERT_TRUE(QFile::link(var.Folder() + S("/home2"), Path(S("home2"))));
    qputenv("HOME", QFile::encodeName(linked));
    ResetPathValues();
    EXPECT_EQ(HomeFormOf(real + S("/Programs/App/")), linked + S("/Programs/App/"));
    EXPECT_EQ(HomeFormOf(real), linked);
    EXPECT_EQ(HomeFormOf(real + S("2/App/")), real + S("2/App/"));
    EXPECT_EQ(HomeFormOf(var.Folder() + S("/App/")), var.Folder() + S("/App/"));
    EXPECT_EQ(CheckInstallFolder(linked + S("/Programs/App/")), TXFolderVerdict::Usable);
}

struct FolderListCase {
    const char* Name;
    QByteArray Text;
    QStringList Folders;
};

void PrintTo(const FolderListCase& c, std::ostream* os) {
    *os << c.Name;
}

class UserFolderLists : public testing::TestWithParam<FolderListCase> {};

TEST_P(UserFolderLists, GiveTheFoldersOfTheirLines) {
    EXPECT_EQ(UserFolderListFolders(GetParam().Text, S("/home/u")), GetParam().Folders);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserFolderLists,
    testing::Values(
        FolderListCase{"below_the_home_and_absolute",
                       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"/srv/music\"\n",
                       {S("/home/u/Desktop/"), S("/srv/music/")}},
        FolderListCase{"quoted_escaped_braced_and_bare",
                       "XDG_A_DIR=\"$HOME/My \\\"Files\\\"\"\n  XDG_B_DIR = \"${HOME}/b/../c/\"\n"
                       "XDG_C_DIR=/d\n",
                       {S("/home/u/My \"Files\"/"), S("/home/u/c/"), S("/d/")}},
        FolderListCase{
            "the_home_itself_once", "XDG_A_DIR=\"$HOME\"\nXDG_B_DIR=\"$HOME/\"\n", {S("/home/u/")}},
        FolderListCase{"lines_of_other_forms",
                       "# XDG_A_DIR=\"/a\"\nXDG_B_DIR=\"relative\"\nXDG_C_DIR=\"$HOMEX/c\"\n"
                       "XDG_D_DIR=\"/d\nOTHER_DIR=\"/e\"\nXDG__DIR=\"/f\"\nXDG_G_DIR=\"/..\"\n"
                       "XDG_H_DIR=\"/h\" x\n",
                       {}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
