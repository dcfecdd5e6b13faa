// The installer's deletes reach what they remove from the folder of its place, through
// folder handles: a link at any depth on the way is never followed, a link found is removed
// as itself, deletes by masks leave folders, and a folder goes only when it is empty. A file
// on the way means nothing is there to delete.
#include "setup/actions/delete_roots.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/shell_actions.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The place own/ holds a/b/f.txt, a/g.txt and top.txt; the user's folder user/ beside it
// holds files of the same names, and an empty folder a/empty/.
class DeleteRoots : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* root : {"own/", "user/"})
            for (const char* name : {"a/b/f.txt", "a/g.txt", "top.txt"}) {
                const QString path = Path(S(root) + S(name));
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
                ASSERT_TRUE(WriteWholeFile(path, root));
            }
        ASSERT_TRUE(QDir().mkpath(Path(S("user/a/empty"))));
    }

public:
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    // Puts a link to the user's folder of the same name in place of Relative below own/.
    void Link(const char* relative) const {
        const QString path = Path(S("own/") + S(relative));
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        ASSERT_TRUE(QFile::link(Path(S("user/") + S(relative)), path));
    }
    // Everything below the folder as it is: folders end in "/", links in "@".
    QStringList Tree(const QString& relative = QString()) const {
        QStringList all;
        const QFileInfoList entries = QDir(Path(relative))
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString name =
                relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
            if (entry.isSymLink()) {
                all << name + u'@';
            } else if (entry.isDir()) {
                all << name + u'/' << Tree(name);
            } else {
                all << name;
            }
        }
        return all;
    }

    QTemporaryDir dir;
};

struct DeleteCase {
    const char* Name;
    std::function<void(const DeleteRoots&)> Prepare;
    // The delete, given the place's folder (with its "/").
    std::function<bool(const QString& own)> Delete;
    bool Result;
    // What is gone afterwards (paths as Tree gives them).
    QStringList Gone;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.Name;
}

class DeleteThroughHandles : public DeleteRoots, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteThroughHandles, NeverLeaveThePlace) {
    const DeleteCase& c = GetParam();
    if (c.Prepare)
        c.Prepare(*this);
    const QStringList before = Tree();
    const QString own = Path(S("own/"));
    const TXDeleteRoots roots({own});
    EXPECT_EQ(c.Delete(own), c.Result);
    QStringList gone;
    const QStringList after = Tree();
    for (const QString& entry : before)
        if (!after.contains(entry))
            gone << entry;
    EXPECT_EQ(gone, c.Gone);
    EXPECT_TRUE(after.contains(S("user/a/empty/")));
}

const auto kFile = [](const QString& own) { return DeleteInstalledFile(own + S("a/b/f.txt")); };
const auto kMasks = [](const QString& own) { return DeleteFiles(own, {S("*")}, true); };

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteThroughHandles,
    testing::Values(
        DeleteCase{"a_file_two_folders_down", {}, kFile, true, {S("own/a/b/f.txt")}},
        DeleteCase{"a_file_below_a_place_that_is_a_link",
                   [](const auto& t) {
                       ASSERT_TRUE(QDir(t.Path(S("own"))).removeRecursively());
                       ASSERT_TRUE(QFile::link(t.Path(S("user")), t.Path(S("own"))));
                   },
                   kFile,
                   false,
                   {}},
        DeleteCase{
            "a_file_below_a_link_one_down", [](const auto& t) { t.Link("a"); }, kFile, false, {}},
        DeleteCase{
            "a_file_below_a_link_two_down", [](const auto& t) { t.Link("a/b"); }, kFile, false, {}},
        DeleteCase{"a_file_that_is_a_link",
                   [](const auto& t) { t.Link("a/b/f.txt"); },
                   kFile,
                   true,
                   {S("own/a/b/f.txt@")}},
        DeleteCase{"a_file_below_a_folder_replaced_by_a_file",
                   [](const auto& t) {
                       ASSERT_TRUE(QDir(t.Path(S("own/a"))).removeRecursively());
                       ASSERT_TRUE(WriteWholeFile(t.Path(S("own/a")), "file"));
                   },
                   kFile,
                   true,
                   {}},
        DeleteCase{"a_file_below_a_missing_folder",
                   [](const auto& t) { ASSERT_TRUE(QDir(t.Path(S("own/a"))).removeRecursively()); },
                   kFile,
                   true,
                   {}},
        DeleteCase{"masks_leave_every_folder",
                   {},
                   kMasks,
                   true,
                   {S("own/a/b/f.txt"), S("own/a/g.txt"), S("own/top.txt")}},
        DeleteCase{"masks_remove_a_link_below_as_itself",
                   [](const auto& t) { t.Link("a/b"); },
                   kMasks,
                   true,
                   {S("own/a/b@"), S("own/a/g.txt"), S("own/top.txt")}},
        DeleteCase{"masks_in_a_folder_that_is_a_link",
                   [](const auto& t) { t.Link("a"); },
                   [](const QString& own) { return DeleteFiles(own + S("a/"), {S("*")}, true); },
                   false,
                   {}},
        DeleteCase{"a_folder_that_holds_a_file",
                   {},
                   [](const QString& own) { return RemoveEmptyFolder(own + S("a/b/")); },
                   false,
                   {}},
        DeleteCase{"an_empty_folder",
                   [](const auto& t) { ASSERT_TRUE(QFile::remove(t.Path(S("own/a/b/f.txt")))); },
                   [](const QString& own) { return RemoveEmptyFolder(own + S("a/b/")); },
                   true,
                   {S("own/a/b/")}},
        DeleteCase{"an_empty_folder_below_a_link",
                   [](const auto& t) { t.Link("a"); },
                   [](const QString& own) { return RemoveEmptyFolder(own + S("a/empty/")); },
                   false,
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// What lies on the way to a menu group's folder (applications/Vendor/Corvello/) and to an
// entry in it: a folder of the way that is missing or is no folder means nothing of the
// installation is there, and the step is done; a folder of the way that is a link is refused,
// and what it leads to stays.
enum class OnTheWay { Missing, File, Fifo, Link };

struct WayCase {
    const char* Name;
    OnTheWay Way;
    bool Group; // the menu group's folder, else the entry in it
    bool Result;
};

void PrintTo(const WayCase& c, std::ostream* os) {
    *os << c.Name;
}

class DeleteWithSomethingOnTheWay : public XInstallTests::TemporaryHome,
                                    public testing::WithParamInterface<WayCase> {};

TEST_P(DeleteWithSomethingOnTheWay, IsDoneOnlyWhereNothingIsThere) {
    const WayCase& c = GetParam();
    const QString menu = Path(S(".local/share/applications/"));
    const QString vendor = menu + S("Vendor");
    // The folder a link on the way leads to holds a group and an entry of the same names.
    const QString elsewhere = Path(S("elsewhere/"));
    ASSERT_TRUE(QDir().mkpath(elsewhere + S("Corvello")));
    ASSERT_TRUE(WriteWholeFile(elsewhere + S("Corvello/corvel.desktop"), "entry"));
    ASSERT_TRUE(QDir().mkpath(elsewhere + S("Empty")));
    ASSERT_TRUE(QDir().mkpath(menu));
    switch (c.Way) {
    case OnTheWay::Missing:
        break;
    case OnTheWay::File:
        ASSERT_TRUE(WriteWholeFile(vendor, "file"));
        break;
    case OnTheWay::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(vendor).constData(), 0600), 0);
        break;
    case OnTheWay::Link:
        ASSERT_TRUE(QFile::link(elsewhere, vendor));
        break;
    }
    const QStringList before = Everything();
    const TXDeleteRoots roots({});
    EXPECT_EQ(c.Group ? RemoveGroupFolder(2, S("Vendor/Empty"))
                      : DeleteInstalledFile(vendor + S("/Corvello/corvel.desktop")),
              c.Result);
    EXPECT_EQ(Everything(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeleteWithSomethingOnTheWay,
    testing::Values(WayCase{"entry_below_a_missing_folder", OnTheWay::Missing, false, true},
                    WayCase{"entry_below_a_file", OnTheWay::File, false, true},
                    WayCase{"entry_below_a_fifo", OnTheWay::Fifo, false, true},
                    WayCase{"entry_below_a_link", OnTheWay::Link, false, false},
                    WayCase{"group_below_a_missing_folder", OnTheWay::Missing, true, true},
                    WayCase{"group_below_a_file", OnTheWay::File, true, true},
                    WayCase{"group_below_a_fifo", OnTheWay::Fifo, true, true},
                    WayCase{"group_below_a_link", OnTheWay::Link, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
