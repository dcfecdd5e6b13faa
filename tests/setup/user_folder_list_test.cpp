// The user's folder list is read only when it is a file: a FIFO, a device or a folder in its
// place (where the installer reads it, or where Qt's standard folders would) is refused at
// once, naming the place. The standard folders come from its keys.
#include "setup/base/user_folder_list.h"

#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace XInstall;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

struct ListPlaceCase {
    const char* Name;
    // Puts something at the list's place (its path given); empty: nothing there.
    std::function<void(const QString& list)> Make;
    bool Readable;
    // Qt's list is the one in the relative folder "config" of the current folder.
    bool RelativeConfigHome = false;
};

void PrintTo(const ListPlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class UserFolderListPlaces : public XInstallTests::TemporaryHome,
                             public testing::WithParamInterface<ListPlaceCase> {
protected:
    void TearDown() override {
        QDir::setCurrent(current_);
        TemporaryHome::TearDown();
    }
    QString current_ = QDir::currentPath();
};

void Fifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

TEST_P(UserFolderListPlaces, AreReadOnlyWhenAFileIsThere) {
    const ListPlaceCase& c = GetParam();
    ASSERT_TRUE(QDir().mkpath(Path(S(".config"))));
    QString list = Path(S(".config/user-dirs.dirs"));
    if (c.RelativeConfigHome) {
        ASSERT_TRUE(QDir().mkpath(Path(S("config"))));
        ASSERT_TRUE(QDir::setCurrent(home.path()));
        qputenv("XDG_CONFIG_HOME", "config");
        list = S("config/user-dirs.dirs");
    }
    if (c.Make)
        c.Make(list);
    QString refused;
    EXPECT_EQ(UserFolderListReadable(&refused), c.Readable);
    EXPECT_EQ(refused, c.Readable ? QString() : list);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserFolderListPlaces,
    testing::Values(
        ListPlaceCase{"nothing_there", {}, true},
        ListPlaceCase{"a_file",
                      [](const QString& list) {
                          ASSERT_TRUE(testing_support::WriteWholeFile(list, "XDG_A_DIR=\"/a\"\n"));
                      },
                      true},
        ListPlaceCase{"a_link_to_a_file",
                      [](const QString& list) {
                          ASSERT_TRUE(testing_support::WriteWholeFile(list + S(".real"), "x"));
                          ASSERT_TRUE(QFile::link(list + S(".real"), list));
                      },
                      true},
        ListPlaceCase{"a_fifo", Fifo, false},
        ListPlaceCase{"a_link_to_a_fifo",
                      [](const QString& list) {
                          Fifo(list + S(".fifo"));
                          ASSERT_TRUE(QFile::link(list + S(".fifo"), list));
                      },
                      false},
        ListPlaceCase{"a_link_to_a_device",
                      [](const QString& list) { ASSERT_TRUE(QFile::link(S("/dev/zero"), list)); },
                      false},
        ListPlaceCase{"a_folder", [](const QString& list) { ASSERT_TRUE(QDir().mkpath(list)); },
                      false},
        ListPlaceCase{"a_fifo_where_qt_reads_under_a_relative_config_home", Fifo, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The eight standard folders come from their keys, the last line of a key counting; a key
// that is missing or names no folder gives the folder's usual place in the home.
TEST(UserFolderListKeys, GiveTheStandardFoldersElseTheirPlacesInTheHome) {
    const TXUserFolders none = UserFoldersFrom(QByteArray(), S("/home/u"));
    EXPECT_EQ(QStringList({none.Desktop, none.Documents, none.Download, none.Music, none.Pictures,
                           none.Videos, none.Templates, none.PublicShare}),
              QStringList({S("/home/u/Desktop/"), S("/home/u/Documents/"), S("/home/u/Downloads/"),
                           S("/home/u/Music/"), S("/home/u/Pictures/"), S("/home/u/Videos/"),
                           S("/home/u/Templates/"), S("/home/u/Public/")}));
    EXPECT_TRUE(none.Listed.isEmpty());

    const TXUserFolders listed =
        UserFoldersFrom("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                        "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\n"
                        "XDG_MUSIC_DIR=\"Musik\"\n"
                        "XDG_VIDEOS_DIR=\"$HOME/Filme\"\nXDG_VIDEOS_DIR=\"$HOME/Videos/2024\"\n"
                        "XDG_PROJECTS_DIR=\"$HOME/Code\"\n",
                        S("/home/u"));
    EXPECT_EQ(listed.Desktop, S("/home/u/Schreibtisch/"));
    EXPECT_EQ(listed.Download, S("/srv/downloads/"));
    EXPECT_EQ(listed.Music, S("/home/u/Music/")) << "a relative value names no folder";
    EXPECT_EQ(listed.Videos, S("/home/u/Videos/2024/"));
    EXPECT_EQ(listed.Documents, S("/home/u/Documents/"));
    EXPECT_EQ(listed.Listed,
              QStringList({S("/home/u/Schreibtisch/"), S("/srv/downloads/"), S("/home/u/Filme/"),
                           S("/home/u/Videos/2024/"), S("/home/u/Code/")}));
}

} // namespace
