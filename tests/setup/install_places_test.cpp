// The one rule of places an installation and its uninstallation share, item by item, and the
// desktop-entry reader it asks whose an entry is.
#include "setup/engine/install_places.h"

#include "setup/actions/uninstall_entry.h"
#include "setup/base/desktop_entry_reader.h"
#include "setup/base/xshell_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;

namespace {

// Decodes as UTF-8, so the tables can keep plain char literals. The empty literal gives an empty
// string, and Qt holds empty and null strings equal, so a reader that returns a null string meets
// a row whose Target is "".
QString S(const char* s) {
    return QString::fromUtf8(s);
}

// ---------------------------------------------------------------------------------------
// The desktop-entry reader.

struct EntryCase {
    // Becomes the test's name through the last argument of the instantiation, so it has to be
    // unique in the table and keep to letters, digits and underscores.
    const char* Name;
    // Turned into a QByteArray up to its first zero byte, so a row cannot hold a raw one; the row
    // about a NUL writes it percent-encoded.
    const char* Text;
    const char* Target; // empty: no target
};

// googletest finds this by argument lookup and names the row in its messages instead of dumping
// the bytes of the struct's pointers.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.Name;
}

class EntryTargets : public testing::TestWithParam<EntryCase> {};

// The text goes to the reader straight from memory and no file is made; the limits that concern
// files are tested in WrittenEntries. An empty Target means the reader must refuse the entry as a
// whole, not return a part of it.
TEST_P(EntryTargets, AreTheProgramOrLinkOfTheMainGroupOnly) {
    EXPECT_EQ(DesktopEntryTarget(QByteArray(GetParam().Text)), S(GetParam().Target));
}

// Escapes are undone in two rounds. In the quoted row the C++ literal leaves four backslashes
// before the b; the value's own escapes make them two, and the quoting makes them one, hence a\b.
// The same rounds turn two backslashes and a quote into a bare quote, and %% into %. The refused
// paths look harmless at first: /opt/corvel/../../usr/bin/other begins with the program's folder
// but ends in /usr/bin, and /a/..%2Fb becomes /a/../b only after decoding, so dot-dot has to be
// looked for in the decoded path.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryTargets,
    testing::Values(
        EntryCase{"plain_program",
                  "[Desktop Entry]\nType=Application\nExec=/opt/corvel/corvel %f\n",
                  "/opt/corvel/corvel"},
        EntryCase{"quoted_program_with_escapes",
                  "# made by hand\n\n[Desktop Entry]\r\nType = Application\r\n"
                  "Exec=\"/home/u/My Programs/a\\\\\\\\b \\\\\"c\\\\\" 100%%\" --x\r\n",
                  "/home/u/My Programs/a\\b \"c\" 100%"},
        EntryCase{"link_to_a_file",
                  "[Desktop Entry]\nType=Link\nURL=file:///home/u/read%20me.txt\n",
                  "/home/u/read me.txt"},
        EntryCase{"the_actions_exec_is_not_the_entrys",
                  "[Desktop Entry]\nType=Application\nExec=/opt/corvel/corvel\n"
                  "[Desktop Action other]\nExec=/usr/bin/other\n",
                  "/opt/corvel/corvel"},
        EntryCase{
            "exec_only_in_an_action",
            "[Desktop Entry]\nType=Application\n[Desktop Action x]\nExec=/opt/corvel/corvel\n", ""},
        EntryCase{
            "exec_given_twice",
            "[Desktop Entry]\nType=Application\nExec=/opt/corvel/corvel\nExec=/usr/bin/other\n",
            ""},
        EntryCase{"a_type_given_twice",
                  "[Desktop Entry]\nType=Link\nType=Application\nExec=/opt/corvel/corvel\n", ""},
        EntryCase{"no_type", "[Desktop Entry]\nExec=/opt/corvel/corvel\n", ""},
        EntryCase{"a_program_on_the_path", "[Desktop Entry]\nType=Application\nExec=corvel\n", ""},
        EntryCase{"dot_dot_in_the_program",
                  "[Desktop Entry]\nType=Application\nExec=/opt/corvel/../../usr/bin/other\n", ""},
        EntryCase{"a_field_code_in_the_program",
                  "[Desktop Entry]\nType=Application\nExec=/opt/corvel/%f\n", ""},
        EntryCase{"an_unclosed_quote", "[Desktop Entry]\nType=Application\nExec=\"/opt/corvel\n",
                  ""},
        EntryCase{"a_web_link", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n", ""},
        EntryCase{"a_link_naming_a_host",
                  "[Desktop Entry]\nType=Link\nURL=file://host/home/u/read.txt\n", ""},
        EntryCase{"an_encoded_nul_in_the_link", "[Desktop Entry]\nType=Link\nURL=file:///a%00b\n",
                  ""},
        EntryCase{"an_encoded_slash_making_dot_dot",
                  "[Desktop Entry]\nType=Link\nURL=file:///a/..%2Fb\n", ""},
        EntryCase{"not_an_entry", "Exec=/opt/corvel/corvel\n", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Ties the writer, CreateShellLink, to the reader: whatever quoting the one applies, the other
// must undo. A change to the escaping on one side alone fails here.
TEST(WrittenEntries, ReadBackToTheirPrograms) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The third name gathers characters that quoting has to escape: double quotes, a dollar sign,
    // backticks, a percent sign and, after the C++ escape, one backslash.
    for (const char* name : {"corvel", "My Corvel", "a \"b\" $c `d` 100% e\\f"}) {
        const QString program = dir.filePath(S(name));
        ASSERT_TRUE(WriteWholeFile(program, "#!/bin/sh\n"));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        // The same entry file is written again in each round. The last round's entry stays behind
        // and is what link.desktop leads to further down.
        const QString entry = dir.filePath(S("entry.desktop"));
        ASSERT_TRUE(CreateShellLink(entry, S("Corvello"), program, S("--scan \"%1\""), dir.path(),
                                    QString(), 0));
        // On failure the raw entry is printed, which shows whether the writer or the reader went
        // wrong.
        EXPECT_EQ(DesktopEntryFileTarget(entry), program) << ReadWholeFile(entry).constData();
    }
    // A link entry to a file reads back to that file's name, whatever its characters.
    for (const QString& name : {S("read me 100%.txt"), S("a?b#c;d"),
                                QString::fromUtf8("\xf1\xbf\xbf\xbf \xc3\xa9t\xc3\xa9")}) {
        // A bare ? would begin a query in a URL and # a fragment, so both must come back from
        // their encoded form. The last name starts with U+7FFFF, which is four bytes in UTF-8 and
        // a surrogate pair in a QString.
        const QString file = dir.filePath(name);
        ASSERT_TRUE(WriteWholeFile(file, "text\n"));
        const QString entry = dir.filePath(S("file.desktop"));
        // Makes sure the entry read below comes from this round's call. In the first round there
        // is nothing to remove, so the result is not checked.
        QFile::remove(entry);
        ASSERT_TRUE(CreateShellLink(entry, QString(), file, QString(), QString(), QString(), 0));
        EXPECT_EQ(DesktopEntryFileTarget(entry), file) << ReadWholeFile(entry).constData();
    }
    // A link is not read through, nor is anything but a small regular file.
    const QString link = dir.filePath(S("link.desktop"));
    // The entry behind the link is a valid one that was read back in the loop above, so an empty
    // answer can come only from its being reached through a link.
    ASSERT_TRUE(QFile::link(dir.filePath(S("entry.desktop")), link));
    EXPECT_TRUE(DesktopEntryFileTarget(link).isEmpty());
    const QString large = dir.filePath(S("large.desktop"));
    // A valid entry for /a/b comes first and the padding is one long comment line, so the size
    // alone is the reason to refuse it. The padding has the length of the limit itself, and the
    // three lines before it take the file over.
    ASSERT_TRUE(WriteWholeFile(large, "[Desktop Entry]\nType=Application\nExec=/a/b\n" +
                                          QByteArray(kDesktopEntryLimit, '#')));
    EXPECT_TRUE(DesktopEntryFileTarget(large).isEmpty());
}

// ---------------------------------------------------------------------------------------
// The places, item by item.

// An installation in Programs/Corvel with its uninstaller in the uninstall information
// folder, its entry and its settings key; beside it a menu with one entry of its own and one
// of another program, a desktop entry of its own, and a link inside its folder.
class Places : public XInstallTests::TemporaryHome {
protected:
    // The folders, the link and the entries are made first and the places are checked last,
    // against the finished tree. The programs and files the entries name are not created: whose an
    // entry is must follow from the path in it.
    void SetUp() override {
        TemporaryHome::SetUp();
        for (const char* folder :
             {"Programs/Corvel", "Programs/Uninstall Information/Corvel", "elsewhere", "Music",
              ".local/share/applications/Velmora", "Desktop", ".config/autostart"})
            ASSERT_TRUE(QDir().mkpath(Path(S(folder))));
        // By its spelling a path under linked lies in the own folder, but a write there would land
        // in elsewhere.
        ASSERT_TRUE(QFile::link(Path(S("elsewhere")), Path(S("Programs/Corvel/linked"))));
        // Exec is written without quotes, so this suits only paths that need none. A failed
        // assertion leaves just the lambda; SetUp goes on after it.
        const auto entry = [&](const char* path, const QString& exec) {
            ASSERT_TRUE(WriteWholeFile(
                Path(S(path)), "[Desktop Entry]\nType=Application\nExec=" + exec.toUtf8() + "\n"));
        };
        // The menu gets one entry leading into the installation's folder and, next, one leading to
        // another program; the delete rows tell them apart by these targets.
        entry(".local/share/applications/Velmora/Corvel.desktop", Own(S("corvel")));
        entry(".local/share/applications/other.desktop", S("/usr/bin/other"));
        // A link entry, so that ownership is also tested through URL and not just through Exec.
        ASSERT_TRUE(WriteWholeFile(Path(S("Desktop/Corvel.desktop")),
                                   "[Desktop Entry]\nType=Link\nURL=file://" +
                                       Own(S("readme.txt")).toUtf8() + "\n"));
        // Own(QString()) gives the own folder with its trailing slash, and the uninstaller's
        // folder is written with one too. The entry key and the list of settings keys are the ones
        // the registry rows further down are measured against.
        places = TXInstallPlaces::Checked(
            Own(QString()), Path(S("Programs/Uninstall Information/Corvel/")), kHKeyCurrentUser,
            QLatin1String(kUninstallKey) + S("\\Corvel"), {S("Software\\Velmora\\Corvel")});
    }

public:
    // Adds the name as it is: an empty one gives the folder with its slash, and "/a.txt" gives the
    // doubled slash that one row needs. It is public because the table's lambdas call it from
    // outside the class.
    QString Own(const QString& name) const { return Path(S("Programs/Corvel/")) + name; }

    TXInstallPlaces places;
};

struct PlaceCase {
    const char* Name;
    // A function and not a finished item, because the table is built before any test runs, while
    // the paths in an item depend on the home that SetUp makes. The caller owns the item returned.
    std::function<TXUICustomItem*(const Places&)> Make;
    bool Accepted;
};

// Names the row in messages; a std::function would otherwise print as bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.Name;
}

// Takes the parameter interface by itself, since Places already brings in the googletest base
// class and TestWithParam would add a second one.
class PlaceRules : public Places, public testing::WithParamInterface<PlaceCase> {};

// The two assertions at the start keep the table honest: if Checked had refused the folders, the
// rows that expect a refusal could pass for the wrong reason.
TEST_P(PlaceRules, AcceptOnlyTheInstallationsOwn) {
    ASSERT_FALSE(places.OwnFolder.isEmpty());
    ASSERT_FALSE(places.UninstallFolder.isEmpty());
    // Takes ownership of the item, which is then released at the end of the test whether or not
    // the expectations hold.
    host::Owned<TXUICustomItem> item(GetParam().Make(*this));
    QString place;
    EXPECT_EQ(places.Accepts(*item, &place), GetParam().Accepted) << place.toStdString();
    // Place is the refusal's explanation: it must be filled in when an item is refused and stay
    // empty when it is accepted.
    EXPECT_EQ(place.isEmpty(), GetParam().Accepted);
}

// Items are made by the host's own construction, the counterpart of the host::Owned that releases
// them in the test.
template <typename T> T* New() {
    return host::Construct<T>();
}
TXUICustomItem* File(const QString& path) {
    auto* item = New<TXUIFileItem>();
    item->FileName = path;
    return item;
}
TXUICustomItem* DelFile(const QString& path) {
    auto* item = New<TXUIDelFileItem>();
    item->FileName = path;
    return item;
}
// Serves item types that have a FolderName; the rows use it for making a folder, removing one and
// deleting files by mask, which follow different rules for the same path.
template <typename T> TXUICustomItem* FolderStep(const QString& path) {
    auto* item = New<T>();
    item->FolderName = path;
    return item;
}
// An empty name makes the group the folder itself, which is how one row asks for the whole menu.
TXUICustomItem* Group(int folderId, const char* name) {
    auto* item = New<TXUIGroupItem>();
    item->FolderID = folderId;
    item->GroupName = S(name);
    return item;
}
// A target in the own folder is not enough: the row with other.lnk has one and is refused, since
// SetUp has put another program's entry of that name in the menu.
TXUICustomItem* Entry(int folderId, const char* link, const QString& target) {
    auto* item = New<TXUIIconItem>();
    item->FolderID = folderId;
    item->LinkName = S(link);
    item->FileName = target;
    return item;
}
// The options can turn the verdict: removing Software\Velmora is refused as it stands and accepted
// with optrFailIfExists, which the row describes as removal when empty.
template <typename T> TXUICustomItem* Key(const QString& key, TXUIRegOptions options = optrNone) {
    auto* item = New<T>();
    item->RootID = kHKeyCurrentUser;
    item->KeyName = key;
    item->Options = options;
    return item;
}
// The type counts as much as the file: the same a.ini in the own folder is refused as
// optProfileString and accepted as optPrivateProfileString.
TXUICustomItem* Profile(TXUISysProfileType type, const QString& file) {
    auto* item = New<TXUISysProfilesItem>();
    item->ProfileType = type;
    item->FileName = file;
    return item;
}

// Many rows come in pairs that differ in one thing, so a failure points at one rule. For folders,
// Programs is accepted because it lies on the way to the installation, while Music beside it is
// not. For keys, Software\VELMORA\Corvel\Paths is accepted, so letter case is ignored and keys
// below count as its own, while a value of the parent Software\Velmora is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceRules,
    testing::Values(
        PlaceCase{"a_file_in_the_own_folder", [](auto& t) { return File(t.Own(S("a.txt"))); },
                  true},
        PlaceCase{
            "a_file_in_the_uninstallers_folder",
            [](auto& t) { return File(t.Path(S("Programs/Uninstall Information/Corvel/u"))); },
            true},
        PlaceCase{"a_file_through_a_link_in_the_own_folder",
                  [](auto& t) { return File(t.Own(S("linked/a.txt"))); }, false},
        PlaceCase{"a_file_beside_the_own_folder",
                  [](auto& t) { return File(t.Path(S("Programs/a.txt"))); }, false},
        PlaceCase{"a_file_with_dot_dot", [](auto& t) { return File(t.Own(S("../../.profile"))); },
                  false},
        PlaceCase{"a_rename_from_outside",
                  [](auto& t) {
                      // The new name lies in the own folder, so the refusal rests on the source: a
                      // rename takes the file away from Music.
                      auto* item = New<TXUIRenameFileItem>();
                      item->FileName = t.Own(S("a.txt"));
                      item->SourceName = t.Path(S("Music/a.txt"));
                      return item;
                  },
                  false},
        PlaceCase{"a_copy_from_anywhere_into_the_own_folder",
                  [](auto& t) {
                      // Unlike a rename, a copy leaves its source as it was, so only the place it
                      // writes to is judged.
                      auto* item = New<TXUICopyFileItem>();
                      item->FileName = t.Own(S("hosts"));
                      item->SourceName = S("/etc/hosts");
                      return item;
                  },
                  true},
        PlaceCase{"a_mask_delete_in_the_own_folder",
                  [](auto& t) { return FolderStep<TXUIDelFilesItem>(t.Own(QString())); }, true},
        PlaceCase{"a_mask_delete_in_the_uninstallers_folder",
                  [](auto& t) {
                      // Single files in this folder are accepted above, but a mask could match
                      // more than the installation's own files there.
                      return FolderStep<TXUIDelFilesItem>(
                          t.Path(S("Programs/Uninstall Information/Corvel/")));
                  },
                  false},
        PlaceCase{"a_subfolder_of_the_own_folder",
                  [](auto& t) { return FolderStep<TXUIFolderItem>(t.Own(S("lang/"))); }, true},
        PlaceCase{"an_empty_folder_on_the_way",
                  [](auto& t) { return FolderStep<TXUIDelFolderItem>(t.Path(S("Programs/"))); },
                  true},
        PlaceCase{"the_home",
                  [](auto& t) { return FolderStep<TXUIDelFolderItem>(t.home.path() + u'/'); },
                  false},
        PlaceCase{"a_folder_off_the_way",
                  [](auto& t) { return FolderStep<TXUIDelFolderItem>(t.Path(S("Music/"))); },
                  false},
        PlaceCase{"a_menu_group", [](auto&) { return Group(2, "Velmora"); }, true},
        PlaceCase{"the_menu_itself", [](auto&) { return Group(2, ""); }, false},
        PlaceCase{"the_menu_written_with_a_doubled_slash",
                  [](auto& t) {
                      // To the system this is the menu folder itself, yet a plain comparison of
                      // text would take it for something else below it.
                      return FolderStep<TXUIDelFolderItem>(
                          t.Path(S(".local/share/applications//")));
                  },
                  false},
        PlaceCase{"a_file_in_the_own_folder_written_with_a_doubled_slash",
                  [](auto& t) { return File(t.Own(S("/a.txt"))); }, false},
        PlaceCase{"a_group_in_the_home", [](auto&) { return Group(40, ".ssh"); }, false},
        PlaceCase{"its_menu_entry",
                  [](auto& t) {
                      // Accepted for where its Exec leads, not for its name or the group it lies
                      // in.
                      return DelFile(t.Path(S(".local/share/applications/Velmora/Corvel.desktop")));
                  },
                  true},
        PlaceCase{
            "another_programs_menu_entry",
            [](auto& t) { return DelFile(t.Path(S(".local/share/applications/other.desktop"))); },
            false},
        PlaceCase{"its_desktop_link",
                  [](auto& t) { return DelFile(t.Path(S("Desktop/Corvel.desktop"))); }, true},
        PlaceCase{"an_autostart_entry_into_the_own_folder",
                  [](auto& t) { return Entry(7, "Corvel.lnk", t.Own(S("corvel"))); }, true},
        PlaceCase{"an_entry_leading_elsewhere",
                  [](auto&) { return Entry(2, "Corvel.lnk", S("/usr/bin/env")); }, false},
        PlaceCase{"an_entry_over_another_programs",
                  [](auto& t) { return Entry(2, "other.lnk", t.Own(S("corvel"))); }, false},
        PlaceCase{"an_entry_in_the_documents",
                  [](auto& t) { return Entry(5, "Corvel.lnk", t.Own(S("corvel"))); }, false},
        PlaceCase{"a_value_of_its_settings_key",
                  [](auto&) { return Key<TXUIRegValItem>(S("Software\\Velmora\\Corvel")); }, true},
        PlaceCase{
            "a_key_below_its_settings_key",
            [](auto&) { return Key<TXUIDelRegKeyItem>(S("Software\\VELMORA\\Corvel\\Paths")); },
            true},
        PlaceCase{"a_value_of_the_vendors_key",
                  [](auto&) { return Key<TXUIDelRegValItem>(S("Software\\Velmora")); }, false},
        PlaceCase{
            "the_vendors_key_when_empty",
            [](auto&) { return Key<TXUIDelRegKeyItem>(S("Software\\Velmora"), optrFailIfExists); },
            true},
        PlaceCase{"the_vendors_key_whole",
                  [](auto&) { return Key<TXUIDelRegKeyItem>(S("Software\\Velmora")); }, false},
        PlaceCase{"a_value_of_its_entry",
                  [](auto&) {
                      // The same key that SetUp gave to Checked as the installation's entry.
                      return Key<TXUIDelRegValItem>(QLatin1String(kUninstallKey) + S("\\Corvel"));
                  },
                  true},
        PlaceCase{"another_entry",
                  [](auto&) {
                      // A sibling under the same parent key: sharing the prefix up to the last
                      // backslash must not be enough.
                      return Key<TXUIDelRegKeyItem>(QLatin1String(kUninstallKey) + S("\\Other"));
                  },
                  false},
        PlaceCase{"a_start_up_value", [](auto&) { return Key<TXUIRegValItem>(S(kRunKey)); }, false},
        PlaceCase{"the_systems_profile",
                  [](auto& t) { return Profile(optProfileString, t.Own(S("a.ini"))); }, false},
        PlaceCase{"a_profile_file_of_its_own",
                  [](auto& t) { return Profile(optPrivateProfileString, t.Own(S("a.ini"))); },
                  true},
        PlaceCase{"a_profile_file_elsewhere",
                  [](auto& t) { return Profile(optPrivateProfileString, t.Path(S("a.ini"))); },
                  false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
