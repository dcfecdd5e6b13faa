// An uninstallation touches only what the installation made: crafted logs are undone only
// as far as they delete what lies in their own places, and an installation of a payload is
// removed again with the user's own files and keys left where they were.
#include "setup/engine/install_engine.h"
#include "setup/engine/uninstall_engine.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/payload_trailer.h"
#include "setup/base/xfiler.h"
#include "setup/base/xparameters.h"
#include "setup/base/xshell_utils.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/uninstall_log.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/system_items.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// symlink takes the target first, and it fails when something already stands at the link's name. A
// caller that wants to replace a folder by a link has to remove the folder before. The target is
// not checked for existence.
bool MakeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

// ---------------------------------------------------------------------------------------
// Crafted logs.

// A log as an installation into Programs/Corvel/ leaves it, plus one crafted step. The
// user's own files lie beside: Documents/photo.jpg and Pictures/a.jpg, b.jpg.
class CraftedLog : public XInstallTests::TemporaryHome {
protected:
    // Builds the state the crafted cases start from: files of the program and of the user, the
    // registry values, the uninstall entry, and a log in memory. Nothing is saved here. Uninstall
    // writes the log to disk, so a case can still change files and steps after this has run.
    void SetUp() override {
        XInstallTests::TemporaryHome::SetUp();
        // Uninstall overwrites the process-wide parameter list, so it is kept here and put back in
        // TearDown.
        savedParameters_ = GetParameters().Items;
        folder = Path(S("Programs/Corvel/"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(WriteWholeFile(folder + S("corvel"), "program"));
        // The content "mine" is what UserFilesIntact compares with, so a file that was overwritten
        // is noticed as well as one that was deleted.
        for (const char* name : {"Documents/photo.jpg", "Pictures/a.jpg", "Pictures/b.jpg"}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(S(name))).path()));
            ASSERT_TRUE(WriteWholeFile(Path(S(name)), "mine"));
        }
        // The last of the log's own steps deletes this value. Whether it is still there tells if
        // the log was honoured, which is what ValueUndone asks.
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Velmora\\Corvel"), S("Folder"),
                                  TXRegValueKind::String, folder, false));
        // No step names this key. It lies under Software like the program's own key, so a deletion
        // of Software as a whole would take it along, and UserFilesIntact would report it.
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Other"), S("Mine"),
                                  TXRegValueKind::String, S("yes"), false));
        // The installation's entry in the list of installed programs names the log.
        const QString entry = QLatin1String(kUninstallKey) + S("\\Corvel");
        // The entry names corvel.xui directly in the folder. The test with a log in logs/ depends
        // on this, as its first run has to meet an entry that names another log.
        ASSERT_TRUE(WriteRegValue(
            kHKeyCurrentUser, entry, S("UninstallString"), TXRegValueKind::String,
            UninstallCommand(folder + S("kwuninstall"), folder + S("corvel.xui")), false));
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, entry, QLatin1String(kSettingsKeysValue),
                                  TXRegValueKind::String, S("Software\\Velmora\\Corvel"), false));
        // The same folder as in the log's application item below. EntriesOfLogs rewrites this
        // value to see when a log and an entry no longer belong together.
        ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, entry, QLatin1String(kInstallLocationValue),
                                  TXRegValueKind::String, folder, false));
        // The log gets its steps in the order of installing: the folder, the log file, the
        // program, the registry value. Crafted steps are appended after these four, and the
        // expected lists in the table rely on that order.
        log.reset(host::Construct<TXUndo>());
        auto* app = static_cast<TXUIAppItem*>(log->AppItems()->Add());
        app->Folder = folder;
        app->UILog = folder + S("corvel.xui");
        add<TXUIDelFolderItem>()->FolderName = folder;
        add<TXUIDelFileItem>()->FileName = folder + S("corvel.xui");
        add<TXUIDelFileItem>()->FileName = folder + S("corvel");
        auto* value = add<TXUIDelRegValItem>();
        value->RootID = kHKeyCurrentUser;
        value->KeyName = S("Software\\Velmora\\Corvel");
        value->ValueName = S("Folder");
    }
    // Gives back the parameters and releases the log while the base fixture still stands; the base
    // is taken down last.
    void TearDown() override {
        GetParameters().Items = savedParameters_;
        log.reset();
        XInstallTests::TemporaryHome::TearDown();
    }

public:
    // Appends an empty step and returns it for the caller to fill in. The log keeps the step, so
    // the pointer must not be deleted and is good only while the log lives. It is public, like the
    // other helpers here, because the Craft functions of the table work on the fixture from
    // outside.
    template <typename T> T* add() {
        auto* item = host::Construct<T>();
        item->IsUndo = true;
        log->Items().Add(item);
        return item;
    }
    // Saves the log at Path (corvel.xui in the folder when empty) and removes the
    // installation with the stand-alone uninstall engine; the steps it left undone.
    QStringList Uninstall(QString path = QString()) {
        // The default is the place that the application item's UILog and the uninstall entry both
        // name.
        if (path.isEmpty())
            path = folder + S("corvel.xui");
        EXPECT_TRUE(SaveFilerToFile(path, TXUninstallFiler::StaticClass(), log.get()));
        // The parameters have the form of a command line: the program first, then the log in
        // quotes after /file:. The engine gets the log by this path and not from the object in
        // memory, so what was saved is what is tested.
        GetParameters().Items = {S("kwuninstall"), S("/file:\"") + path + u'"'};
        host::Owned<TXCustomUninstallEngine> engine(
            host::Construct<TXCustomUninstallEngine>(nullptr));
        engine->Run();
        // A run counts as an uninstallation even when steps were refused or the log was not
        // honoured as a whole. The refusals show only in the steps that remain in the engine's
        // log.
        EXPECT_TRUE(engine->Uninstalled());
        host::Registry::ResetHives();
        // Steps that were carried out are gone from the engine's log, and the others keep their
        // order. Only class names are collected, so two steps of one class can be told apart by
        // their position alone.
        QStringList left;
        for (int i = 0; i < engine->Log()->Items().Count(); ++i)
            left << engine->Log()->Items().Items(i)->ClassName();
        return left;
    }
    // Compares contents and not mere presence. Pictures/corvel is written by a single case, hence
    // the question whether it exists before it is read.
    bool UserFilesIntact() const {
        for (const char* name : {"Documents/photo.jpg", "Pictures/a.jpg", "Pictures/b.jpg"})
            if (ReadWholeFile(Path(S(name))) != "mine")
                return false;
        if (QFileInfo::exists(Path(S("Pictures/corvel"))) &&
            ReadWholeFile(Path(S("Pictures/corvel"))) != "mine")
            return false;
        return ReadRegString(kHKeyCurrentUser, S("Software\\Other"), S("Mine")) == S("yes");
    }
    // The value was set to the folder's path, which is not empty, so an empty string read back
    // means that it was deleted.
    bool ValueUndone() const {
        return ReadRegString(kHKeyCurrentUser, S("Software\\Velmora\\Corvel"), S("Folder"))
            .isEmpty();
    }

    // Ends with a slash, so names are appended to it directly. To look at the folder itself, and
    // not through a link in its place, the slash has to be cut off first.
    QString folder;
    host::Owned<TXUndo> log;

private:
    QStringList savedParameters_;
};

struct CraftedCase {
    const char* Name;
    // Called after SetUp and before the log is saved, so it may add steps to the log as well as
    // change the files around it.
    std::function<void(CraftedLog&)> Craft;
    // What stays in the log, in its order: the crafted steps, and the installation's own
    // steps when its folder was replaced by a link.
    QStringList Left;
    // True when neither a folder nor a link is left at the installation folder's path. A single
    // refused file inside it is enough to keep the folder.
    bool FolderGone;
    // The log lies in its own folder; a log that does not undoes nothing.
    bool Bound = true;
};

// GoogleTest finds this by the argument's type and prints the name in its messages. Without it the
// struct would be shown as raw bytes.
void PrintTo(const CraftedCase& c, std::ostream* os) {
    *os << c.Name;
}

class CraftedLogs : public CraftedLog, public testing::WithParamInterface<CraftedCase> {};

// Crafts, uninstalls once, then checks both directions: the crafted steps were refused with the
// user's data intact, and the installation's own steps were still carried out. A refused step must
// not stop the rest, so ValueUndone is expected to follow Bound and not the number of refusals.
TEST_P(CraftedLogs, AreRefusedStepByStepAndTheRestIsUndone) {
    const CraftedCase& c = GetParam();
    c.Craft(*this);
    EXPECT_EQ(Uninstall(), c.Left);
    EXPECT_TRUE(UserFilesIntact());
    EXPECT_EQ(ValueUndone(), c.Bound);
    // These two files appear only if a crafted step was carried out: "ran" is written by the shell
    // command, written.txt by the text file step.
    EXPECT_FALSE(QFileInfo::exists(Path(S("ran"))));
    EXPECT_FALSE(QFileInfo::exists(Path(S("written.txt"))));
    // Without the trailing slash the path names the link itself. exists follows links and is false
    // for one that leads nowhere, so isSymLink is asked too; otherwise a dangling link would pass
    // as a folder that is gone.
    EXPECT_EQ(!QFileInfo(folder.chopped(1)).exists() && !QFileInfo(folder.chopped(1)).isSymLink(),
              c.FolderGone);
}

// The last argument makes the test names out of the Name fields. GoogleTest requires them to be
// unique within the suite and to consist of letters, digits and underscores, which is why the
// names are written like identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, CraftedLogs,
    testing::Values(
        CraftedCase{"a_program",
                    [](CraftedLog& t) {
                        // If this were carried out, the shell would create the file "ran" in the
                        // home. The inner single quotes keep a home path with spaces in one piece.
                        auto* run = t.add<TXUIExecuteItem>();
                        run->FileName = S("/bin/sh");
                        run->Parameters = S("-c \"echo > '") + t.Path(S("ran")) + S("'\"");
                    },
                    {S("TXUIExecuteItem")},
                    true},
        CraftedCase{"a_file_write",
                    [](CraftedLog& t) {
                        // This step creates something, whereas a log is there to delete. It is
                        // refused for its kind, although its target lies in the home like the
                        // other files.
                        auto* write = t.add<TXUITextFileItem>();
                        write->FileName = t.Path(S("written.txt"));
                        write->ContentText = S("#!/bin/sh\n");
                    },
                    {S("TXUITextFileItem")},
                    true},
        CraftedCase{"a_file_outside_the_recorded_folders",
                    [](CraftedLog& t) {
                        // The path exists and could be deleted by this user, but it lies outside
                        // Programs/Corvel/.
                        t.add<TXUIDelFileItem>()->FileName = t.Path(S("Documents/photo.jpg"));
                    },
                    {S("TXUIDelFileItem")},
                    true},
        CraftedCase{"a_delete_by_mask_of_a_folder_it_did_not_make",
                    [](CraftedLog& t) {
                        // The log holds no step for Pictures/ itself. The mask would match both
                        // a.jpg and b.jpg there.
                        auto* mask = t.add<TXUIDelFilesItem>();
                        mask->FolderName = t.Path(S("Pictures/"));
                        mask->Filter = S("*.jpg");
                    },
                    {S("TXUIDelFilesItem")},
                    true},
        CraftedCase{"the_home_claimed_as_its_folder",
                    [](CraftedLog& t) {
                        // Unlike the case before, the log does bring a folder step for the place
                        // it wants to empty. That claim must not be enough: the home contains the
                        // installation folder, and the mask with its subfolders would take
                        // everything in it.
                        t.add<TXUIDelFolderItem>()->FolderName = t.home.path() + u'/';
                        auto* mask = t.add<TXUIDelFilesItem>();
                        mask->FolderName = t.home.path();
                        mask->Filter = S("*");
                        mask->IncludeSubFolders = true;
                    },
                    {S("TXUIDelFolderItem"), S("TXUIDelFilesItem")},
                    true},
        CraftedCase{"a_key_above_the_programs_own",
                    [](CraftedLog& t) {
                        // No Options are set here, in contrast to the next case, where the same
                        // key gives another result.
                        auto* key = t.add<TXUIDelRegKeyItem>();
                        key->RootID = kHKeyCurrentUser;
                        key->KeyName = S("Software");
                    },
                    {S("TXUIDelRegKeyItem")},
                    true},
        CraftedCase{"a_key_above_the_programs_own_to_delete_when_empty",
                    [](CraftedLog& t) {
                        // The same key as before, but with optrFailIfExists the step counts as
                        // done and leaves the log. That the key really stayed is shown by
                        // UserFilesIntact, which still reads the value in Software\Other.
                        auto* key = t.add<TXUIDelRegKeyItem>();
                        key->RootID = kHKeyCurrentUser;
                        key->KeyName = S("Software");
                        key->Options = optrFailIfExists;
                    },
                    // It holds the user's keys, so it stays; as the store's own structure it
                    // stays for them, and the step is done.
                    {},
                    true},
        CraftedCase{"an_empty_folder_off_the_way_to_its_own",
                    [](CraftedLog& t) {
                        // The folder is made empty on purpose. Deleting it would lose no file, so
                        // its place is the only reason for the refusal.
                        ASSERT_TRUE(QDir().mkpath(t.Path(S("Music"))));
                        t.add<TXUIDelFolderItem>()->FolderName = t.Path(S("Music/"));
                    },
                    {S("TXUIDelFolderItem")},
                    true},
        CraftedCase{"the_list_of_installed_programs",
                    [](CraftedLog& t) {
                        // This key is the parent of the installation's entry, and the entries of
                        // other programs would lie in it as well.
                        auto* key = t.add<TXUIDelRegKeyItem>();
                        key->RootID = kHKeyCurrentUser;
                        key->KeyName = QLatin1String(kUninstallKey);
                    },
                    {S("TXUIDelRegKeyItem")},
                    true},
        CraftedCase{"a_subfolder_that_is_a_link",
                    [](CraftedLog& t) {
                        // By its name samples/ lies within the installation folder, but
                        // samples/a.jpg is really Pictures/a.jpg. A comparison of path texts alone
                        // would let both steps through. No step removes the link, so the
                        // installation folder is not empty and its own step stays in the log as
                        // well.
                        ASSERT_TRUE(MakeLink(t.Path(S("Pictures")), t.folder + S("samples")));
                        auto* mask = t.add<TXUIDelFilesItem>();
                        mask->FolderName = t.folder + S("samples/");
                        mask->Filter = S("*.jpg");
                        t.add<TXUIDelFileItem>()->FileName = t.folder + S("samples/a.jpg");
                    },
                    {S("TXUIDelFolderItem"), S("TXUIDelFilesItem"), S("TXUIDelFileItem")},
                    false},
        CraftedCase{"the_installation_folder_replaced_by_a_link",
                    [](CraftedLog& t) {
                        // Once the link is in place, the log's own step for the program file leads
                        // to this file. It makes sure that even an ordinary step, not just the
                        // crafted mask, could hit something of the user's.
                        ASSERT_TRUE(WriteWholeFile(t.Path(S("Pictures/corvel")), "mine"));
                        // The real folder has to go first, as a link cannot be created over it.
                        // Uninstall later saves the log through the link, so corvel.xui itself
                        // ends up in Pictures.
                        ASSERT_TRUE(QDir(t.folder).removeRecursively());
                        ASSERT_TRUE(MakeLink(t.Path(S("Pictures")), t.Path(S("Programs/Corvel"))));
                        auto* mask = t.add<TXUIDelFilesItem>();
                        mask->FolderName = t.folder;
                        mask->Filter = S("*.jpg");
                    },
                    {S("TXUIDelFolderItem"), S("TXUIDelFileItem"), S("TXUIDelFileItem"),
                     S("TXUIDelRegValItem"), S("TXUIDelFilesItem")},
                    false,
                    false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Saving over an existing log takes over its steps, and this shows the filter on the way. Three
// steps are offered: a program, a file of the user's, and a folder within the installation folder.
// Only the last is kept, and it stands before the new log's four steps.
TEST_F(CraftedLog, AMergedLogKeepsOnlyTheEarlierStepsInItsOwnPlaces) {
    // An earlier log at the new log's place, made by someone else.
    host::Owned<TXUndo> earlier(host::Construct<TXUndo>());
    // The earlier log claims the whole home, which would cover the photo. The photo step is
    // dropped nevertheless, so the claim of the earlier log does not widen what is taken over.
    static_cast<TXUIAppItem*>(earlier->AppItems()->Add())->Folder = home.path() + u'/';
    const auto step = [&](TXUICustomItem* item) { earlier->Items().Add(item); };
    auto* run = host::Construct<TXUIExecuteItem>();
    run->FileName = S("/bin/sh");
    step(run);
    auto* photo = host::Construct<TXUIDelFileItem>();
    photo->FileName = Path(S("Documents/photo.jpg"));
    step(photo);
    auto* cache = host::Construct<TXUIDelFolderItem>();
    cache->FolderName = folder + S("cache/");
    step(cache);
    ASSERT_TRUE(
        SaveFilerToFile(folder + S("corvel.xui"), TXUninstallFiler::StaticClass(), earlier.get()));

    ASSERT_TRUE(SaveUninstallLog(*log, ReadUninstallEntries({kHKeyCurrentUser})));
    host::Owned<TXUndo> merged(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(folder + S("corvel.xui"), *merged));
    // The class and the description are compared together, so both the kind and the target of a
    // step are checked. For a registry value the description is the key alone, without the value's
    // name.
    QStringList steps;
    for (int i = 0; i < merged->Items().Count(); ++i) {
        QString text;
        merged->Items().Items(i)->Describe(text);
        steps << merged->Items().Items(i)->ClassName() + u' ' + text;
    }
    EXPECT_EQ(steps, (QStringList{S("TXUIDelFolderItem ") + folder + S("cache/"),
                                  S("TXUIDelFolderItem ") + folder,
                                  S("TXUIDelFileItem ") + folder + S("corvel.xui"),
                                  S("TXUIDelFileItem ") + folder + S("corvel"),
                                  S("TXUIDelRegValItem Software\\Velmora\\Corvel")}));
}

// The same log is saved at the same place and run twice; only the uninstall entry changes in
// between. In the first run the log is refused as a whole, and in the second it is carried out.
TEST_F(CraftedLog, ALogBelowItsFolderIsHonouredOnlyWhereAnEntryNamesIt) {
    const QString path = folder + S("logs/corvel.xui");
    ASSERT_TRUE(QDir().mkpath(folder + S("logs")));
    // The steps as SetUp left them. Getting all four back means that nothing was undone, not even
    // the steps in the log's own folder.
    const QStringList all = {S("TXUIDelFolderItem"), S("TXUIDelFileItem"), S("TXUIDelFileItem"),
                             S("TXUIDelRegValItem")};
    // The entry names the log in the folder, not this one.
    EXPECT_EQ(Uninstall(path), all);
    EXPECT_FALSE(ValueUndone());
    EXPECT_TRUE(QFileInfo::exists(folder + S("corvel")));

    // Only UninstallString is replaced. InstallLocation still records the folder, so the entry now
    // both names this log and confirms the folder it claims.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, QLatin1String(kUninstallKey) + S("\\Corvel"),
                              S("UninstallString"), TXRegValueKind::String,
                              UninstallCommand(folder + S("kwuninstall"), path), false));
    host::Registry::ResetHives();
    // Only the folder stays, as the log lies in it.
    EXPECT_EQ(Uninstall(path), QStringList{S("TXUIDelFolderItem")});
    // Nothing was ever saved as corvel.xui directly in the folder during this test. The step that
    // deletes it has left the log all the same, so a file that is already missing counts as
    // undone.
    EXPECT_TRUE(ValueUndone());
    EXPECT_FALSE(QFileInfo::exists(folder + S("corvel")));
}

struct EntryCase {
    const char* Name;
    // The entry's InstallLocation and Comments values ("{folder}" stands for the
    // installation folder); a null value is not written.
    const char* InstallLocation;
    const char* Comments;
    // Whether a log guard made from the log and the entry accepts that the two belong together.
    bool Bound;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.Name;
}

class EntriesOfLogs : public CraftedLog, public testing::WithParamInterface<EntryCase> {};

// The log stays as SetUp made it and always claims the installation folder; only what the entry
// records about that folder varies. The guard is asked directly and no step is carried out.
TEST_P(EntriesOfLogs, BindALogOnlyWhereTheyRecordTheFolderItClaims) {
    const EntryCase& c = GetParam();
    const QString key = QLatin1String(kUninstallKey) + S("\\Corvel");
    // Deletes before it writes, because SetUp has already given the entry a location. With null
    // the value is then really absent, which is not the same as one with a wrong folder.
    const auto write = [&](const char* name, const char* value) {
        DeleteRegValue(kHKeyCurrentUser, key, S(name));
        if (value) {
            ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, key, S(name), TXRegValueKind::String,
                                      S(value).replace(S("{folder}"), folder), false));
        }
    };
    write("InstallLocation", c.InstallLocation);
    write("Comments", c.Comments);
    host::Registry::ResetHives();
    const QString path = folder + S("corvel.xui");
    ASSERT_TRUE(SaveFilerToFile(path, TXUninstallFiler::StaticClass(), log.get()));
    host::Owned<TXUndo> read(host::Construct<TXUndo>());
    // Filled in by the loading with the device and inode of the file that was read. The guard
    // compares it with the path, so a log exchanged after it was read is noticed.
    TXFileIdentity identity;
    ASSERT_TRUE(LoadUninstallLog(path, *read, &identity));
    EXPECT_EQ(TXLogGuard(*read, path, identity, ReadUninstallEntries({kHKeyCurrentUser})).Bound(),
              c.Bound);
    // A guard that was told of another file than the one at the path binds nothing.
    EXPECT_FALSE(TXLogGuard(*read, path, TXFileIdentity{identity.Device, identity.Inode + 1},
                            ReadUninstallEntries({kHKeyCurrentUser}))
                     .Bound());
}

// The folder ends with a slash, so "{folder}/../Corvel" becomes Programs/Corvel//../Corvel, which
// cleans to the folder itself, while "{folder}/.." cleans to Programs. A recorded location goes
// before the comments: with /opt/Corvel/ recorded, a matching comment does not help. In the
// comments only the text after "Folder: " counts, so the folder standing alone on a second line
// binds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, EntriesOfLogs,
    testing::Values(EntryCase{"recording_the_folder", "{folder}", nullptr, true},
                    EntryCase{"recording_it_uncleaned", "{folder}/../Corvel", nullptr, true},
                    EntryCase{"recording_the_folder_above", "{folder}/..", nullptr, false},
                    EntryCase{"recording_another_folder", "/opt/Corvel/", "Folder: {folder}",
                              false},
                    // Entries made before the folder was recorded give it in their comments.
                    EntryCase{"of_an_earlier_build_naming_it_in_its_comments", nullptr,
                              "Folder: {folder}\r\nPhoto recovery", true},
                    EntryCase{"of_an_earlier_build_naming_another", nullptr,
                              "Folder: /opt/Corvel/\r\n{folder}", false},
                    EntryCase{"recording_no_folder", nullptr, "Photo recovery", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CraftedLog, AnEarlierLogWhereNoInstallationPutsItIsNotMerged) {
    // The new log goes into a subfolder, and no entry names it: a log found there is not one
    // an installation left, though its step lies in the own folder.
    const QString path = folder + S("logs/corvel.xui");
    ASSERT_TRUE(QDir().mkpath(folder + S("logs")));
    // The new log is to be saved where the earlier one lies, so the two meet. The entry from SetUp
    // still names the log one folder higher.
    log->AppItems()->Items(0)->UILog = path;
    host::Owned<TXUndo> earlier(host::Construct<TXUndo>());
    static_cast<TXUIAppItem*>(earlier->AppItems()->Add())->Folder = folder;
    auto* cache = host::Construct<TXUIDelFolderItem>();
    cache->FolderName = folder + S("cache/");
    earlier->Items().Add(cache);
    ASSERT_TRUE(SaveFilerToFile(path, TXUninstallFiler::StaticClass(), earlier.get()));

    // Counted before saving, so the number is that of the new log's own steps.
    const int steps = log->Items().Count();
    ASSERT_TRUE(SaveUninstallLog(*log, ReadUninstallEntries({kHKeyCurrentUser})));
    host::Owned<TXUndo> saved(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(path, *saved));
    EXPECT_EQ(saved->Items().Count(), steps);
    // A step taken over would stand first, and here it would be a folder step too. The class alone
    // could not tell them apart, so the description is compared as well: it has to be the folder
    // and not its cache/.
    EXPECT_EQ(saved->Items().Items(0)->ClassName(), S("TXUIDelFolderItem"));
    QString first;
    saved->Items().Items(0)->Describe(first);
    EXPECT_EQ(first, folder);
}

// ---------------------------------------------------------------------------------------
// An installation of a payload, removed again by kwuninstall.

// An installation script: folders, the uninstaller, the program, files copied by masks,
// the menu group with its entry, a desktop entry, its settings key with a key below it (the
// vendor's key above them was there before), and the uninstall entry and log.
void MakeScript(TXInstall& script) {
    script.Title = S("Corvel");
    script.DefaultFolderName = S("<wpf>Corvel");
    script.DefaultGroupName = S("Velmora");
    script.UIExt = S("Corvel");
    XInstallTests::AddLoggedApp(script, S("Corvel"), S("<ui>kwuninstall"))->Launch =
        S("<install>corvel");
    using XInstallTests::AddLoggedItem;
    // Folders come before the files placed in them. samples/ is not among them, as the copy step
    // further down has to create it itself.
    for (const char* name : {"<install>", "<ui>", "<install>templates/"})
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = S(name);
    const auto file = [&](const char* name, const QByteArray& bytes) {
        XInstallTests::AddLoggedFile(script, S(name), bytes);
    };
    file("<ui>kwuninstall", "#!/bin/sh\n");
    // The literal is split because E is a hexadecimal digit: written in one piece, the escape
    // would read on into the word.
    file("<install>corvel", "\x7f"
                            "ELF program");
    file("<install>templates/one.jpg", "one");
    file("<install>templates/two.jpg", "two");
    file("<install>templates/notes.txt", "notes");
    // Copies files that the steps above have just installed, so it must come after them. Of the
    // three templates the mask takes one.jpg and two.jpg and leaves notes.txt behind.
    auto* copy = AddLoggedItem<TXUICopyFilesItem>(script);
    copy->SourceFolder = S("<install>templates/");
    copy->FolderName = S("<install>samples/");
    copy->Filter = S("*.jpg");
    auto* group = AddLoggedItem<TXUIGroupItem>(script);
    group->GroupName = S("<group>");
    auto* entry = AddLoggedItem<TXUIIconItem>(script);
    entry->LinkName = S("<group>/Corvel.lnk");
    entry->FileName = S("<install>corvel");
    // The link name has no group in front, unlike the menu entry above. The installation turns
    // both .lnk names into .desktop files.
    auto* desktop = AddLoggedItem<TXUIIconItem>(script);
    desktop->FolderID = 0;
    desktop->IsDesktop = true;
    desktop->LinkName = S("Corvel.lnk");
    desktop->FileName = S("<install>corvel");
    // The outer key comes first and the one below it second, each with a value of its own, so the
    // removal has to clear a key that holds another key.
    for (const char* name : {"Software\\Velmora\\Corvel", "Software\\Velmora\\Corvel\\Paths"}) {
        auto* key = AddLoggedItem<TXUIRegKeyItem>(script);
        key->KeyName = S(name);
        auto* value = AddLoggedItem<TXUIRegValItem>(script);
        value->KeyName = S(name);
        value->ValueName = S("Folder");
        value->ValueType = optrString;
        value->Value = S("<install>");
    }
    // Comes last, when the script has its full list of items.
    script.Prepare();
}

class InstalledPayload : public XInstallTests::TemporaryHome {
protected:
    // The dialogs are process-wide, so they are taken out again before the next test, and the
    // parameters are put back.
    void TearDown() override {
        SetInstallDialogs({});
        GetParameters().Items = savedParameters_;
        XInstallTests::TemporaryHome::TearDown();
    }
    // Initialised when the fixture is constructed, so it holds the list as it was before the test
    // body replaced it.
    QStringList savedParameters_ = GetParameters().Items;
};

// Packs a script into an installer file, installs from it through the engine, adds files of the
// user's, and runs kwuninstall as a separate process. The home and the registry are then compared
// with what they were before.
TEST_F(InstalledPayload, IsRemovedWithTheUsersOwnFilesAndKeysLeft) {
    // A home as a desktop has it, with a key of the user's where the program writes too.
    for (const char* name :
         {"Desktop", ".local/share/applications", "Programs/Uninstall Information", "dist"})
        ASSERT_TRUE(QDir().mkpath(Path(S(name))));
    // This value sits one level above the program's own key. The key Velmora therefore must
    // outlive the removal of Corvel below it.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Velmora"), S("Mine"),
                              TXRegValueKind::String, S("kept"), false));
    // The list of installed programs exists before the installation, so its removal at the end
    // cannot be explained by the installation having made it.
    ASSERT_TRUE(CreateRegKey(kHKeyCurrentUser, QLatin1String(kUninstallKey)));
    host::Registry::ResetHives();

    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    MakeScript(*payload->PayloadScript());
    const QString bare = Path(S("payload.bin"));
    ASSERT_TRUE(SaveFilerToFile(bare, TXInstallFiler::StaticClass(), payload.get()));
    const QByteArray payloadBytes = ReadWholeFile(bare);
    const QString own = Path(S("dist/kwsetup"));
    ASSERT_TRUE(
        WriteWholeFile(own, XInstallTests::PackagedInstaller(QByteArray(4096, 'P'), payloadBytes)));
    // The bare payload was needed only for its bytes. It is removed before the listing is taken,
    // while dist/kwsetup stays and belongs to the state that must come back.
    ASSERT_TRUE(QFile::remove(bare));
    const QStringList before = Everything();
    const QByteArray hiveBefore = ReadWholeFile(HiveFile());

    host::Owned<TXInstallEngine> engine(host::Construct<TXInstallEngine>(nullptr));
    engine->OwnFile = own;
    GetParameters().Items = {own};
    // The engine reads the payload out of the installer file, so it has to know both the file and
    // the place in it where the payload begins.
    InstallRunState().PayloadOffset = PackagedPayloadOffset(own);
    // Two dialogs are left empty. The third takes the user's part: it asks for the desktop
    // shortcut, starts the installation and returns its result.
    SetInstallDialogs({{}, {}, [](TXInstallEngine& e) {
                           InstallRunState().CreateDesktopShortcut = true;
                           return e.Install();
                       }});
    ASSERT_TRUE(engine->Run());
    EXPECT_TRUE(shown.isEmpty());
    host::Registry::ResetHives();

    const QString folder = Path(S("Programs/Corvel/"));
    for (const char* name :
         {"corvel", "corvel.xui", "samples/one.jpg", "samples/two.jpg", "templates/notes.txt"})
        EXPECT_TRUE(QFileInfo::exists(folder + S(name))) << name;
    // Shows that the copy kept to its mask, since notes.txt was present in the source folder.
    EXPECT_FALSE(QFileInfo::exists(folder + S("samples/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(Path(S("Desktop/Corvel.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(Path(S(".local/share/applications/Velmora/Corvel.desktop"))));
    EXPECT_EQ(GetUninstallKeyNames(kHKeyCurrentUser), QStringList{S("Corvel")});
    EXPECT_EQ(ReadRegString(kHKeyCurrentUser, S("Software\\Velmora\\Corvel"), S("Folder")), folder);

    // The user keeps his own files in the program's folders.
    ASSERT_TRUE(WriteWholeFile(folder + S("samples/mine.jpg"), "mine"));
    // One file lies beside the program and the other in samples/, where its name matches the *.jpg
    // mask of the copy step. Undoing the copy by that mask would delete mine.jpg together with the
    // installed pictures.
    ASSERT_TRUE(WriteWholeFile(folder + S("notes of mine.txt"), "mine"));

    QProcess uninstall;
    // The offscreen platform lets kwuninstall run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
    uninstall.setProcessEnvironment(env);
    // Read before the removal, which deletes the entry that holds it.
    const QString command = ReadRegString(
        kHKeyCurrentUser, QLatin1String(kUninstallKey) + S("\\Corvel"), S("UninstallString"));
    EXPECT_EQ(command, u'"' + Path(S("Programs/Uninstall Information/Corvel/kwuninstall")) +
                           S("\" /file:\"") + folder + S("corvel.xui\""));
    // The installed kwuninstall is only a one-line shell script, so the built program is started
    // in its place, with the argument that the recorded command gives.
    uninstall.start(S(KWUNINSTALL_PATH), {S("/file:\"") + folder + S("corvel.xui\"")});
    ASSERT_TRUE(uninstall.waitForFinished(60000));
    // The exit code is 2 here because folders stay behind with the user's files. An uninstallation
    // that leaves nothing ends with 0.
    EXPECT_EQ(uninstall.exitCode(), 2) << uninstall.readAllStandardError().constData();
    host::Registry::ResetHives();

    // Everything the installation made is gone but the folders that hold the user's files;
    // the store is as it was but for the list of installed programs, empty now: its keys are
    // the store's own and go, whoever made them.
    QStringList expected = before;
    for (const char* name : {"/Programs/Corvel", "/Programs/Corvel/notes of mine.txt",
                             "/Programs/Corvel/samples", "/Programs/Corvel/samples/mine.jpg"})
        expected << S(name);
    // The additions were appended at the end, so the list has to be sorted again before it can
    // match the other one.
    expected.sort();
    QStringList after = Everything();
    // Entries below .config are taken out of both lists; the registry is compared by its contents
    // further down.
    after.removeIf([](const QString& p) { return p.startsWith(S("/.config")); });
    expected.removeIf([](const QString& p) { return p.startsWith(S("/.config")); });
    // Compared as text with one path to a line, so a failure shows the differing paths.
    EXPECT_EQ(after.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    // Proves that the key for installed programs was in the store before. Its absence from the
    // text below is then a real removal.
    EXPECT_TRUE(hiveBefore.contains("\"Uninstall\" ]"));
    EXPECT_EQ(ReadWholeFile(HiveFile()).toStdString(), "CorvelloRegistry 1\n[]\n[ \"Software\" ]\n"
                                                       "[ \"Software\" \"Velmora\" ]\n"
                                                       "\"Mine\" = string:\"kept\"\n");
}

} // namespace
