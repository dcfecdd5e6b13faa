// An uninstallation that cannot finish leaves what runs it again: with the settings store
// that cannot be written, the entry's command ends with status 2 and says why in words, and
// the entry, the uninstaller and a log of exactly the steps left stay; once the cause is gone
// the same command (over that log or the one from before) leaves the home and the store as
// they were before the installation. A home full to the last byte is emptied when its deletes
// make room. The steps that wait for the rest are the entry (its key first), the log, the
// uninstaller and their folders; a step whose target is already gone counts as done.
#include "setup/engine/install_engine.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/xfiler.h"
#include "setup/engine/held_back_steps.h"
#include "setup/engine/uninstall_log.h"
#include "setup/engine/uninstall_remains.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/system_items.h"
#include "tests/setup/installed_program.h"
#include "tests/setup/setup_home.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XInstall;
using namespace testing_support;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// An installation of Corvel (tests/setup/installed_program.h), its uninstaller a script that
// starts the uninstaller of the build.
class InstalledCorvel : public XInstallTests::TemporaryHome {
public:
    bool Install(int size = 16) {
        program_.emplace(*this, XInstallTests::ProgramToInstall{S("Corvel"), false, size});
        return program_->Install();
    }
    QString Folder() const { return Path(S("Programs/Corvel/")); }
    QString Log() const { return Folder() + S("corvel.xui"); }
    QString StoreFolder() const {
        return host::Registry::HiveFolder(host::RegistryHive::CurrentUser);
    }
    XInstallTests::ProgramRun RunEntryCommand() const { return program_->RunEntryCommand(); }

private:
    std::optional<XInstallTests::InstalledProgram> program_;
};

// Whether what Step removes is still there: a file, folder, key or value.
bool StillThere(const TXUICustomItem& step) {
    if (const auto* value = Exactly<TXUIDelRegValItem>(step)) {
        host::Registry store;
        return store.OpenKeyReadOnly(value->KeyName) && store.ValueExists(value->ValueName);
    }
    if (const auto* key = Exactly<TXUIDelRegKeyItem>(step))
        return RegKeyExists(key->RootID, key->KeyName);
    const QFileInfo place(UndoPlaceOf(step));
    return place.exists() || place.isSymLink();
}

// The steps of a log, each as its class and place.
QStringList StepsOf(const TXUndo& log) {
    QStringList steps;
    for (int i = 0; i < log.Items().Count(); ++i)
        steps << log.Items().Items(i)->ClassName() + u' ' + UndoPlaceOf(*log.Items().Items(i));
    return steps;
}

// A cause that keeps the settings store from being written while it stands.
struct StoreCause {
    const char* Name;
    // Sets the cause up for the store's folder; an empty text when it stands, else why the
    // row is skipped.
    std::function<std::string(const QString& folder)> Begin;
    std::function<void(const QString& folder)> End;
    // Why the file could not be written, as the message says it.
    const char* InWords;
    // The second run goes over the log as it was before the first (else the one it left).
    bool OverTheOldLog;
};

void PrintTo(const StoreCause& c, std::ostream* os) {
    *os << c.Name;
}

std::string ReadOnlyFolder(const QString& folder) {
    if (::geteuid() == 0)
        return "the administrator writes into a folder without write rights";
    return ::chmod(QFile::encodeName(folder).constData(), 0555) == 0 ? "" : "chmod failed";
}
void WritableFolder(const QString& folder) {
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}
std::string ReadOnlyBindMount(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return "only the administrator mounts a file system";
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
        return "";
    ::umount2(path.constData(), MNT_DETACH);
    return "the bind mount cannot be made read-only";
}
void Unmount(const QString& folder) {
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

class StoreThatCannotBeWritten : public InstalledCorvel,
                                 public testing::WithParamInterface<StoreCause> {};

TEST_P(StoreThatCannotBeWritten, KeepsWhatRunsTheUninstallationAgainUntilTheCauseIsGone) {
    const StoreCause& c = GetParam();
    StoreSomeoneElsesValue();
    const std::string before = HomeAndStore();
    ASSERT_TRUE(Install());
    host::Owned<TXUndo> installed(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(Log(), *installed));
    const QByteArray oldLog = ReadWholeFile(Log());

    const std::string skip = c.Begin(StoreFolder());
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const auto first = RunEntryCommand();
    c.End(StoreFolder());
    EXPECT_EQ(first.Code, 2) << first.Errors.toStdString();
    for (const QString& told :
         {host::Registry::HiveFileName(host::RegistryHive::CurrentUser), S(c.InWords), Log(),
          Folder() + S("kwuninstall"), S("uninstall the program again")})
        EXPECT_TRUE(first.Errors.contains(told))
            << told.toStdString() << " in " << first.Errors.toStdString();
    EXPECT_FALSE(first.Errors.contains(QLatin1String(kUninstallKey))) << first.Errors.toStdString();
    // The uninstaller and the log stay; the log holds exactly the steps whose places are
    // still there, in their order.
    EXPECT_TRUE(QFileInfo(Folder() + S("kwuninstall")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(Folder() + S("lang")));
    host::Owned<TXUndo> left(host::Construct<TXUndo>());
    ASSERT_TRUE(LoadUninstallLog(Log(), *left));
    QStringList stillThere;
    for (int i = 0; i < installed->Items().Count(); ++i)
        if (StillThere(*installed->Items().Items(i)))
            stillThere << StepsOf(*installed)[i];
    EXPECT_EQ(StepsOf(*left), stillThere);
    EXPECT_LT(left->Items().Count(), installed->Items().Count());

    if (c.OverTheOldLog) {
        ASSERT_TRUE(WriteWholeFile(Log(), oldLog));
    }
    const auto second = RunEntryCommand();
    EXPECT_EQ(second.Code, 0) << second.Errors.toStdString();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreThatCannotBeWritten,
    testing::Values(StoreCause{"its_folder_read_only_for_a_user", ReadOnlyFolder, WritableFolder,
                               "you are not allowed to change the folder it lies in", false},
                    StoreCause{"its_folder_read_only_for_a_user_then_the_old_log", ReadOnlyFolder,
                               WritableFolder,
                               "you are not allowed to change the folder it lies in", true},
                    StoreCause{"a_read_only_bind_mount_for_the_administrator", ReadOnlyBindMount,
                               Unmount, "it lies on a read-only file system", false},
                    StoreCause{"a_read_only_bind_mount_for_the_administrator_then_the_old_log",
                               ReadOnlyBindMount, Unmount, "it lies on a read-only file system",
                               true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file system mounted over the test home for the test's time.
class MountedHome {
public:
    MountedHome(const QString& folder, const char* options) : folder_(QFile::encodeName(folder)) {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, options) == 0;
    }
    ~MountedHome() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// Writes File until the file system holds not one byte more.
bool FillToTheLastByte(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'f');
    for (qsizetype size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.constData(), size_t(size)) == ssize_t(size)) {
        }
    const bool full = ::write(fd, "f", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

TEST_F(InstalledCorvel, InAHomeFullToTheLastByteEndsOnceItsDeletesMakeRoom) {
    MountedHome mounted(home.path(), "size=2m,mode=0700");
    if (!mounted.Mounted())
        GTEST_SKIP() << "only the administrator mounts a file system";
    // A store larger than the log, so that what the log's own delete frees is not room
    // enough to save it; the language file frees that room.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Other"), S("v"),
                              TXRegValueKind::String, QString(64 * 1024, u'x'), false));
    host::Registry::ResetHives();
    const std::string before = HomeAndStore();
    ASSERT_TRUE(Install(512 * 1024));
    ASSERT_TRUE(FillToTheLastByte(Path(S("filler"))));

    const auto run = RunEntryCommand();
    EXPECT_EQ(run.Code, 0) << run.Errors.toStdString();
    ASSERT_TRUE(QFile::remove(Path(S("filler"))));
    EXPECT_EQ(HomeAndStore(), before);
}

template <typename T> T* Step() {
    return host::Construct<T>();
}

TXUICustomItem* RegStep(TXUICustomRegItem* step, const char* key) {
    step->RootID = kHKeyCurrentUser;
    step->KeyName = S(key);
    return step;
}

// The steps that wait for the rest, in a log as an installation into /h/P/ leaves it, and
// the order they go in: the entry's key first, its values (those naming the log last), the
// empty keys above it from the innermost, then the uninstaller, the log (so that a run ended
// between the two leaves the log that finishes it) and their folders.
TEST(HeldBackSteps, AreTheEntryTheLogTheUninstallerAndTheirFoldersEntryKeyFirst) {
    TXUIItemList log;
    const auto folder = [&](const char* name) {
        log.Add(Step<TXUIDelFolderItem>());
        static_cast<TXUIDelFolderItem*>(log.Items(log.Count() - 1))->FolderName = S(name);
    };
    const auto file = [&](const char* name) {
        log.Add(Step<TXUIDelFileItem>());
        static_cast<TXUIDelFileItem*>(log.Items(log.Count() - 1))->FileName = S(name);
    };
    const auto key = [&](const char* name, TXUIRegOptions options) {
        auto* step = static_cast<TXUIDelRegKeyItem*>(RegStep(Step<TXUIDelRegKeyItem>(), name));
        step->Options = options;
        log.Add(step);
    };
    const auto value = [&](const char* name) {
        log.Add(RegStep(Step<TXUIDelRegValItem>(), "Software\\Microsoft\\Windows\\CurrentVersion\\"
                                                   "Uninstall\\Corvel"));
        static_cast<TXUIDelRegValItem*>(log.Items(log.Count() - 1))->ValueName = S(name);
    };
    folder("/h/P/");
    folder("/h/P/Corvel/");
    file("/h/P/Corvel/kwuninstall");
    folder("/h/P/Corvel/lang/");
    file("/h/P/Corvel/lang/en.lng");
    file("/h/P/Corvel/corvel.xui.old");
    key("Software\\Velmora", optrFailIfExists);
    key("Software\\Velmora\\Corvel", optrNone);
    key("Software\\Microsoft", optrFailIfExists);
    key("Software\\Microsoft\\Windows", optrFailIfExists);
    // The entry of another copy.
    key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvel_i1", optrNone);
    key("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvel", optrNone);
    value("DisplayName");
    value("UninstallString");
    value("Comments");
    value("InstallLocation");
    file("/h/P/Corvel/corvel.xui");

    const TXHeldBackSteps held(
        S("/h/P/Corvel/corvel.xui"), S("/h/P/Corvel/kwuninstall"), kHKeyCurrentUser,
        S("SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvel"));
    QStringList order;
    for (const TXUICustomItem* step : held.EntrySteps(log) + held.FileSteps(log))
        order << step->ClassName() + u' ' + UndoPlaceOf(*step);
    const QString entry = S("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvel");
    EXPECT_EQ(order.join(u'\n').toStdString(),
              (QStringList{S("TXUIDelRegKeyItem ") + entry,
                           S("TXUIDelRegValItem ") + entry + S("\\Comments"),
                           S("TXUIDelRegValItem ") + entry + S("\\DisplayName"),
                           S("TXUIDelRegValItem ") + entry + S("\\InstallLocation"),
                           S("TXUIDelRegValItem ") + entry + S("\\UninstallString"),
                           S("TXUIDelRegKeyItem Software\\Microsoft\\Windows"),
                           S("TXUIDelRegKeyItem Software\\Microsoft"),
                           S("TXUIDelFileItem /h/P/Corvel/kwuninstall"),
                           S("TXUIDelFileItem /h/P/Corvel/corvel.xui"),
                           S("TXUIDelFolderItem /h/P/Corvel/"), S("TXUIDelFolderItem /h/P/")})
                  .join(u'\n')
                  .toStdString());
    for (int i : {3, 4, 5, 6, 7, 10})
        EXPECT_EQ(held.Of(*log.Items(i)), TXHeldBack::No) << i;
}

// Each kind of undo step, its target already gone: what a second run over a log meets.
struct GoneCase {
    const char* Name;
    std::function<TXUICustomItem*(const QString& home)> Make;
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.Name;
}

class StepWhoseTargetIsGone : public XInstallTests::TemporaryHome,
                              public testing::WithParamInterface<GoneCase> {};

TEST_P(StepWhoseTargetIsGone, CountsAsDone) {
    // The store holds the vendor's key, not the program's.
    ASSERT_TRUE(WriteRegValue(kHKeyCurrentUser, S("Software\\Velmora"), S("Mine"),
                              TXRegValueKind::String, S("kept"), false));
    host::Registry::ResetHives();
    ASSERT_TRUE(QDir().mkpath(Path(S("Programs"))));
    const std::string before = HomeAndStore();
    host::Owned<TXUICustomItem> step(GetParam().Make(home.path() + u'/'));
    TXUIItemList undo;
    EXPECT_TRUE(step->Execute(undo));
    EXPECT_EQ(undo.Count(), 0);
    host::Registry::ResetHives();
    EXPECT_EQ(HomeAndStore(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StepWhoseTargetIsGone,
    testing::Values(GoneCase{"a_file",
                             [](const QString& h) {
                                 auto* s = Step<TXUIDelFileItem>();
                                 s->FileName = h + S("Programs/Corvel/corvel");
                                 return s;
                             }},
                    GoneCase{"files_by_masks",
                             [](const QString& h) {
                                 auto* s = Step<TXUIDelFilesItem>();
                                 s->FolderName = h + S("Programs/Corvel/");
                                 s->Filter = S("*.jpg");
                                 return s;
                             }},
                    GoneCase{"a_folder",
                             [](const QString& h) {
                                 auto* s = Step<TXUIDelFolderItem>();
                                 s->FolderName = h + S("Programs/Corvel/");
                                 return s;
                             }},
                    GoneCase{"a_folder_below_a_folder_gone",
                             [](const QString& h) {
                                 auto* s = Step<TXUIDelFolderItem>();
                                 s->FolderName = h + S("Programs/Corvel/lang/");
                                 return s;
                             }},
                    GoneCase{"a_menu_group",
                             [](const QString&) {
                                 auto* s = Step<TXUIDelGroupItem>();
                                 s->FolderID = 2;
                                 s->GroupName = S("Velmora");
                                 return s;
                             }},
                    GoneCase{"a_menu_entry",
                             [](const QString&) {
                                 auto* s = Step<TXUIDelIconItem>();
                                 s->FolderID = 2;
                                 s->LinkName = S("Corvel.lnk");
                                 return s;
                             }},
                    GoneCase{"a_settings_file_entry",
                             [](const QString&) { return Step<TXUIDelXIniItem>(); }},
                    GoneCase{"a_key",
                             [](const QString&) {
                                 return RegStep(Step<TXUIDelRegKeyItem>(),
                                                "Software\\Velmora\\Corvel");
                             }},
                    GoneCase{"a_key_to_delete_when_empty",
                             [](const QString&) {
                                 auto* s = Step<TXUIDelRegKeyItem>();
                                 s->Options = optrFailIfExists;
                                 return RegStep(s, "Software\\Velmora\\Corvel");
                             }},
                    GoneCase{"a_value_of_a_key_gone",
                             [](const QString&) {
                                 auto* s = Step<TXUIDelRegValItem>();
                                 s->ValueName = S("Folder");
                                 return RegStep(s, "Software\\Velmora\\Corvel");
                             }},
                    GoneCase{"a_value_gone_from_its_key",
                             [](const QString&) {
                                 auto* s = Step<TXUIDelRegValItem>();
                                 s->ValueName = S("Folder");
                                 return RegStep(s, "Software\\Velmora");
                             }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
