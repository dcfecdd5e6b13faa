// What an uninstallation left is told with why: the message for each kind of what stayed
// (the settings file that could not be written with why in words, and what runs the
// uninstallation again), and the failed steps of a log sorted into the folders kept for what
// they hold (with their count) and the steps that could not be undone.
#include "setup/engine/uninstall_remains.h"

#include "setup/actions/delete_roots.h"
#include "setup/script/file_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// One row of the message table. Remains is filled by position, so the rows depend on the order of
// the members of TXUninstallRemains, and members left off at the end keep their defaults. Name
// becomes the last part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores. Message is the whole expected text, line breaks included.
struct RemainsCase {
    const char* Name;
    TXUninstallRemains Remains;
    const char* Message;
};

// GoogleTest finds this through the namespace of RemainsCase, so it has to stay in the same one. A
// failing row is then shown by its name rather than as a dump of the struct's bytes.
void PrintTo(const RemainsCase& c, std::ostream* os) {
    *os << c.Name;
}

class RemainsMessage : public XInstallTests::TemporaryHome,
                       public testing::WithParamInterface<RemainsCase> {};

TEST_P(RemainsMessage, SaysWhatStayedAndWhy) {
    // The left side is a std::string, so the two texts are compared by content, not by address.
    // The match is exact: a missing line break, or one too many after the last path, fails the
    // row.
    EXPECT_EQ(UninstallRemainsMessage(GetParam().Remains).toStdString(), GetParam().Message);
}

const char* const kRefused = "Some steps of the uninstall information name places that are "
                             "not the program's own. These were left as they are:\r\n";
const char* const kKept = "These folders were kept because they hold files or folders that "
                          "the installation did not make:\r\n";
const char* const kReadOnly =
    "These places lie on a read-only file system, so they could not be removed:\r\n";
const char* const kFailed = "These steps could not be undone and were left as they are:\r\n";

// The first four lists are refused places, kept folders with a count, places on a read-only file
// system and failed steps; then come the store's problem, its file and what was kept for another
// run. One line break separates the paths of a part, two separate the parts, and an empty list
// adds no heading. The store's part stands before the failed steps. For NotWritten the error
// number picks the reason: EACCES on the folder /h reads differently from EPERM on /h/s.reg. The
// other problems name their own path, as /h/c where the store is /h/c/s.reg.
INSTANTIATE_TEST_SUITE_P(
    Table, RemainsMessage,
    testing::Values(
        RemainsCase{"nothing_stayed", {}, ""},
        RemainsCase{"a_folder_kept_with_the_users_file",
                    {{}, {{S("/h/Programs/Corvello/"), 1}}, {}, {}},
                    "These folders were kept because they hold files or folders that the "
                    "installation did not make:\r\n/h/Programs/Corvello/ (1 not made by the "
                    "installation)"},
        RemainsCase{
            "folders_kept_one_a_line",
            {{}, {{S("/h/P/"), 3}, {S("/h/.local/share/applications/Vendor/"), 12}}, {}, {}},
            "These folders were kept because they hold files or folders that the "
            "installation did not make:\r\n/h/P/ (3 not made by the installation)\r\n"
            "/h/.local/share/applications/Vendor/ (12 not made by the installation)"},
        RemainsCase{"refused_steps_listed",
                    {{S("/h/Documents/letter.txt"), S("Software\\Other")}, {}, {}, {}},
                    "Some steps of the uninstall information name places that are not the "
                    "program's own. These were left as they are:\r\n/h/Documents/letter.txt\r\n"
                    "Software\\Other"},
        RemainsCase{"a_read_only_file_system_named",
                    {{}, {}, {S("/media/card/Corvello/corvel")}, {}},
                    "These places lie on a read-only file system, so they could not be "
                    "removed:\r\n/media/card/Corvello/corvel"},
        RemainsCase{"steps_that_failed",
                    {{}, {}, {}, {S("/h/P/locked/corvel"), S("Software\\Velmora\\Corvel")}},
                    "These steps could not be undone and were left as they are:\r\n"
                    "/h/P/locked/corvel\r\nSoftware\\Velmora\\Corvel"},
        RemainsCase{"everything_in_its_order",
                    {{S("/r")}, {{S("/k/"), 2}}, {S("/o")}, {S("/f")}},
                    "Some steps of the uninstall information name places that are not the "
                    "program's own. These were left as they are:\r\n/r\r\n\r\n"
                    "These folders were kept because they hold files or folders that the "
                    "installation did not make:\r\n/k/ (2 not made by the installation)\r\n\r\n"
                    "These places lie on a read-only file system, so they could not be "
                    "removed:\r\n/o\r\n\r\n"
                    "These steps could not be undone and were left as they are:\r\n/f"},
        RemainsCase{"a_settings_file_on_a_full_disk",
                    {{},
                     {},
                     {},
                     {},
                     {host::RegistryProblem::NotWritten,
                      S("/h/.config/corvello/registry/current_user.reg"), ENOSPC},
                     S("/h/.config/corvello/registry/current_user.reg")},
                    "The settings file could not be written because the disk is full, so what "
                    "the installation recorded in it is still there:\r\n"
                    "/h/.config/corvello/registry/current_user.reg"},
        RemainsCase{"a_settings_file_on_a_read_only_file_system",
                    {{},
                     {},
                     {},
                     {},
                     {host::RegistryProblem::NotWritten, S("/h/s.reg"), EROFS},
                     S("/h/s.reg")},
                    "The settings file could not be written because it lies on a read-only "
                    "file system, so what the installation recorded in it is still "
                    "there:\r\n/h/s.reg"},
        RemainsCase{
            "a_settings_file_in_a_folder_of_no_write_rights",
            {{}, {}, {}, {}, {host::RegistryProblem::NotWritten, S("/h"), EACCES}, S("/h/s.reg")},
            "The settings file could not be written because you are not allowed to "
            "change the folder it lies in, so what the installation recorded in it is "
            "still there:\r\n/h/s.reg"},
        RemainsCase{"a_settings_file_that_may_not_be_changed",
                    {{},
                     {},
                     {},
                     {},
                     {host::RegistryProblem::NotWritten, S("/h/s.reg"), EPERM},
                     S("/h/s.reg")},
                    "The settings file could not be written because you are not allowed to "
                    "change it, so what the installation recorded in it is still there:\r\n"
                    "/h/s.reg"},
        RemainsCase{
            "a_settings_file_that_is_a_fifo",
            {{}, {}, {}, {}, {host::RegistryProblem::NotAFile, S("/h/s.reg"), 0}, S("/h/s.reg")},
            "The settings store could not be used, so what the installation recorded "
            "in it is still there:\r\nThe settings file /h/s.reg could not be read: it "
            "is not a regular file."},
        RemainsCase{
            "a_settings_folder_of_another_user",
            {{}, {}, {}, {}, {host::RegistryProblem::OtherOwner, S("/h/c"), 0}, S("/h/c/s.reg")},
            "The settings store could not be used, so what the installation recorded "
            "in it is still there:\r\nThe settings folder /h/c could not be used: it "
            "belongs to another user."},
        RemainsCase{
            "a_settings_store_kept_busy",
            {{}, {}, {}, {}, {host::RegistryProblem::Busy, S("/h/s.reg"), 0}, S("/h/s.reg")},
            "The settings store could not be used, so what the installation recorded "
            "in it is still there:\r\nThe settings file /h/s.reg could not be saved, "
            "because another program kept the settings store in use for too long."},
        RemainsCase{"a_settings_file_and_a_system_error",
                    {{},
                     {},
                     {},
                     {},
                     {host::RegistryProblem::NotWritten, S("/h/s.reg"), EIO},
                     S("/h/s.reg")},
                    "The settings file could not be written because the system reported an "
                    "error (Input/output error), so what the installation recorded in it is "
                    "still there:\r\n/h/s.reg"},
        RemainsCase{"what_runs_it_again_last",
                    {{},
                     {},
                     {},
                     {S("/h/P/locked/corvel")},
                     {host::RegistryProblem::NotWritten, S("/h/s.reg"), EROFS},
                     S("/h/s.reg"),
                     {S("/h/P/corvel.xui"), S("/h/P/kwuninstall")}},
                    "The settings file could not be written because it lies on a read-only "
                    "file system, so what the installation recorded in it is still "
                    "there:\r\n/h/s.reg\r\n\r\n"
                    "These steps could not be undone and were left as they are:\r\n"
                    "/h/P/locked/corvel\r\n\r\n"
                    "The uninstall information and the uninstaller were kept, and the program "
                    "stays in the list of installed programs:\r\n/h/P/corvel.xui\r\n"
                    "/h/P/kwuninstall\r\n\r\nOnce the cause is gone, uninstall the program "
                    "again to finish removing it."}),
    [](const auto& info) { return std::string(info.param.Name); });

// Needs real folders and files under the temporary home, since the counts come from what lies on
// disk and not from the steps alone.
class UndoFailures : public XInstallTests::TemporaryHome {};

// Five failed steps go in and four are told: sub/ and P/ as kept, linked/x.txt and own.txt as
// failed. R/ appears in neither list.
TEST_F(UndoFailures, AreSortedIntoKeptFoldersWithWhatEachHoldsAndTheRest) {
    // The installation made P/ and P/sub/; the user put a note into sub/, a folder of his
    // with a file into P/, and a link; the installation's file below the link could not go.
    // It also made R/, which holds only its own file that could not go.
    const QString folder = Path(S("P/")), other = Path(S("R/"));
    ASSERT_TRUE(QDir().mkpath(folder + S("sub")));
    // No step names mine/, so it counts as foreign along with the file put in it below: two of the
    // three things found in P/.
    ASSERT_TRUE(QDir().mkpath(folder + S("mine")));
    ASSERT_TRUE(QDir().mkpath(other));
    // Beside P/ and R/, not in them, so that the step on linked/x.txt names a path under P/ while
    // the file itself lies elsewhere.
    ASSERT_TRUE(QDir().mkpath(Path(S("elsewhere"))));
    // Counted for sub/, the nearest folder that has a step of its own, and not again for P/.
    ASSERT_TRUE(WriteWholeFile(folder + S("sub/note.txt"), "note"));
    ASSERT_TRUE(WriteWholeFile(folder + S("mine/a.txt"), "a"));
    // The step for this very file is among the failed ones, which keeps it out of the count for
    // R/; with nothing else in it, the folder is not listed as kept.
    ASSERT_TRUE(WriteWholeFile(other + S("own.txt"), "own"));
    ASSERT_TRUE(WriteWholeFile(Path(S("elsewhere/x.txt")), "x"));
    // The first argument is what the link points to, the second the link itself. The link is the
    // third thing counted in P/; what lies behind it adds nothing.
    ASSERT_TRUE(QFile::link(Path(S("elsewhere")), folder + S("linked")));
    const auto file = [](const QString& name) {
        auto* item = host::Construct<TXUIDelFileItem>();
        item->FileName = name;
        return host::Owned<TXUICustomItem>(item);
    };
    const auto emptyFolder = [](const QString& name) {
        auto* item = host::Construct<TXUIDelFolderItem>();
        item->FolderName = name;
        return host::Owned<TXUICustomItem>(item);
    };
    // Index 0 is the file below the link, 1 and 2 are sub/ and P/, 3 and 4 are own.txt and R/. The
    // array holds the items while the sort works on the bare pointers from get(), so it has to
    // outlive that call.
    const host::Owned<TXUICustomItem> failed[] = {
        file(folder + S("linked/x.txt")), emptyFolder(folder + S("sub/")), emptyFolder(folder),
        file(other + S("own.txt")), emptyFolder(other)};
    const TXDeleteRoots roots({folder, other});

    TXUninstallRemains remains;
    // Kept is expected in the order of the steps, sub/ before P/, and the list comparison below
    // fails if that order changes.
    SortUndoFailures(
        {failed[0].get(), failed[1].get(), failed[2].get(), failed[3].get(), failed[4].get()},
        remains);
    // In sub/ the note; in P/ mine/, mine/a.txt and the link (sub/ is the installation's).
    // R/ stayed only for its file, which is told.
    EXPECT_EQ(remains.Kept, QList<TXKeptFolder>({{folder + S("sub/"), 1}, {folder, 3}}));
    // The order counts here too, and it is again that of the steps. The first path is told as the
    // step wrote it, through linked/, and not as elsewhere/x.txt.
    EXPECT_EQ(remains.Failed, QStringList({folder + S("linked/x.txt"), other + S("own.txt")}));
    // linked/x.txt leads outside both folders, yet a step on it that failed is told as failed, not
    // as refused.
    EXPECT_TRUE(remains.Refused.isEmpty());
    EXPECT_TRUE(remains.ReadOnly.isEmpty());
}

} // namespace
