// The check of an installation's own folder takes a folder only as its cleaned form writes
// it: a folder whose text says one place and names another ("//", a "." or ".." part) is
// refused, wherever it leads.
#include "setup/actions/install_folder_check.h"

#include "tests/setup/setup_home.h"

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
        // Only the administrator may write in /opt.
        FolderCase{"a_folder_of_opt", [](const QString&) { return S("/opt/App/"); },
                   ::geteuid() == 0 ? TXFolderVerdict::Usable : TXFolderVerdict::NotWritable}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
