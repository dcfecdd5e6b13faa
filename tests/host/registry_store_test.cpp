// The registry store is the user's alone: the folders it makes are his only whatever the
// umask, one of his that others may write loses their write, and a folder or file of someone
// else's, or a link, in the store's place is refused: nothing there is believed, nothing is
// written there. Two processes saving at once lose nothing of each other's; a save waits only
// so long for another's lock; a file that may not be changed is told as what refused.
#include "host/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/other_user_locks.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using host::Registry;
using host::RegistryHive;
using host::RegistryProblem;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A home of its own with the store where it is by default: below the settings folder.
class StoreHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char* var : {"HOME", "XDG_CONFIG_HOME"})
            saved_ << qgetenv(var);
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
        Registry::SetHiveFolder(RegistryHive::CurrentUser, QString());
        Registry::ResetHives();
        umask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(umask_);
        Registry::SetLockWait({});
        Registry::ResetHives();
        const char* vars[] = {"HOME", "XDG_CONFIG_HOME"};
        for (int i = 0; i < 2; ++i) {
            if (saved_[i].isNull())
                qunsetenv(vars[i]);
            else
                qputenv(vars[i], saved_[i]);
        }
    }

public:
    QString Config() const { return home.filePath(S(".config")); }
    QString Folder() const { return Config() + S("/corvello/registry"); }
    QString File() const { return Folder() + S("/current_user.reg"); }

    // Writes one value in a session of its own; whether it was saved.
    static bool Save(const QString& name) {
        Registry reg;
        return reg.OpenKey(S("Software\\Mine"), true) && reg.WriteString(name, S("x")) &&
               reg.Flush();
    }

    QTemporaryDir home;

private:
    QList<QByteArray> saved_;
    mode_t umask_ = 022;
};

TEST_F(StoreHome, FoldersItMakesAreTheUsersAloneAndHisOwnLoseTheWriteOfOthers) {
    ::umask(002);
    ASSERT_TRUE(Save(S("First")));
    for (const QString& folder : {Config(), Config() + S("/corvello"), Folder()})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(ModeOf(File()), 0600u);

    // Folders of his that the umask left open to his group, and a file open to all: the store
    // takes the write of others away as soon as it opens them, and believes them.
    ASSERT_TRUE(::chmod(QFile::encodeName(Config()).constData(), 0775) == 0);
    ASSERT_TRUE(::chmod(QFile::encodeName(Folder()).constData(), 0777) == 0);
    ASSERT_TRUE(::chmod(QFile::encodeName(File()).constData(), 0666) == 0);
    Registry::ResetHives();
    EXPECT_FALSE(Registry::ReadProblem(RegistryHive::CurrentUser));
    EXPECT_EQ(ModeOf(Config()), 0755u);
    EXPECT_EQ(ModeOf(Folder()), 0755u);
    EXPECT_EQ(ModeOf(File()), 0644u);
    Registry reg;
    EXPECT_TRUE(reg.OpenKeyReadOnly(S("Software\\Mine")));
    EXPECT_TRUE(reg.ValueExists(S("First")));
}

// A place of the store that someone else could have put there.
struct Planted {
    const char* Name;
    // Makes it in Home (the fixture); an empty text when made, else why the row is skipped.
    std::function<std::string(StoreHome& home)> Make;
    RegistryProblem::Kind Kind;
    // The place refused, from the home.
    const char* Place;
};

void PrintTo(const Planted& p, std::ostream* os) {
    *os << p.Name;
}

constexpr uid_t kOtherUser = 65534;

// A store holding a value the user never wrote, at the store's place.
bool PlantStore(StoreHome& home) {
    return QDir().mkpath(home.Folder()) &&
           WriteWholeFile(home.File(), "CorvelloRegistry 1\n[ \"Software\" \"Mine\" ]\n"
                                       "\"Planted\" = string:\"yes\"\n");
}

std::string HandTo(const QString& path, uid_t owner) {
    if (::geteuid() != 0)
        return "only the administrator gives a file to another user";
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0 ? "" : "chown failed";
}

const Planted kPlanted[] = {
    {"RegistryFolderOfAnotherUser",
     [](StoreHome& h) { return PlantStore(h) ? HandTo(h.Folder(), kOtherUser) : "no store"; },
     RegistryProblem::OtherOwner, ".config/corvello/registry"},
    {"StoreFileOfAnotherUser",
     [](StoreHome& h) { return PlantStore(h) ? HandTo(h.File(), kOtherUser) : "no store"; },
     RegistryProblem::OtherOwner, ".config/corvello/registry/current_user.reg"},
    {"FolderOfAnotherUserOpenToAll",
     [](StoreHome& h) {
         if (!PlantStore(h))
             return std::string("no store");
         const std::string skip = HandTo(h.Config() + S("/corvello"), kOtherUser);
         ::chmod(QFile::encodeName(h.Config() + S("/corvello")).constData(), 0777);
         return skip;
     },
     RegistryProblem::OtherOwner, ".config/corvello"},
    {"LinkInPlaceOfTheRegistryFolder",
     [](StoreHome& h) {
         const QString elsewhere = h.home.filePath(S("elsewhere"));
         const bool made = QDir().mkpath(h.Config() + S("/corvello")) && PlantStore(h) &&
                           QDir().rename(h.Folder(), elsewhere) &&
                           QFile::link(elsewhere, h.Folder());
         return std::string(made ? "" : "no link");
     },
     RegistryProblem::Link, ".config/corvello/registry"},
    {"LinkInPlaceOfTheFile",
     [](StoreHome& h) {
         const QString elsewhere = h.home.filePath(S("elsewhere.reg"));
         const bool made = PlantStore(h) && QFile::rename(h.File(), elsewhere) &&
                           QFile::link(elsewhere, h.File());
         return std::string(made ? "" : "no link");
     },
     RegistryProblem::Link, ".config/corvello/registry/current_user.reg"},
};

class PlantedStore : public StoreHome, public testing::WithParamInterface<Planted> {};

TEST_P(PlantedStore, IsRefusedInWordsAndNothingIsWrittenThere) {
    const Planted& p = GetParam();
    const std::string skip = p.Make(*this);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const QString place = home.filePath(S(p.Place));
    const auto everything = [&] {
        QStringList all;
        for (const QString& folder : {home.path(), home.filePath(S("elsewhere")), Folder()})
            all << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        return all;
    };
    const QByteArray planted = ReadWholeFile(home.filePath(S("elsewhere.reg")));
    const QStringList before = everything();

    const RegistryProblem problem = Registry::ReadProblem(RegistryHive::CurrentUser);
    EXPECT_EQ(problem.kind, p.Kind);
    EXPECT_EQ(problem.place, place);
    EXPECT_TRUE(host::RegistryProblemText(problem).contains(place));
    Registry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(S("Software\\Mine"))) << "the planted value is believed";
    EXPECT_FALSE(reg.LastReadWhole());

    EXPECT_FALSE(Save(S("Mine")));
    EXPECT_EQ(Registry::SaveProblem(RegistryHive::CurrentUser).kind, p.Kind);
    EXPECT_EQ(everything(), before);
    if (!planted.isEmpty()) {
        EXPECT_EQ(ReadWholeFile(home.filePath(S("elsewhere.reg"))), planted);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, PlantedStore, testing::ValuesIn(kPlanted),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StoreHome, SettingsFolderOfRootsIsRefusedToAnotherUser) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the root folder is the administrator's own";
    qputenv("XDG_CONFIG_HOME", "/");
    const RegistryProblem problem = Registry::ReadProblem(RegistryHive::CurrentUser);
    EXPECT_EQ(problem.kind, RegistryProblem::OtherOwner);
    EXPECT_EQ(problem.place, S("/"));
    EXPECT_FALSE(Save(S("Mine")));
}

// Saves Count values named Prefix0, Prefix1 ... one session and one save each.
CHILD_ROLE(registry_saves_values) {
    for (int i = 0; i < args.value(1).toInt(); ++i)
        if (!StoreHome::Save(args.value(0) + QString::number(i)))
            return 3;
    return 0;
}

TEST_F(StoreHome, TwoProcessesSavingAtOnceLoseNothing) {
    ASSERT_TRUE(Save(S("Before")));
    QProcess first, second;
    testing_support::StartChild(first, S("registry_saves_values"), {S("a"), S("500")});
    testing_support::StartChild(second, S("registry_saves_values"), {S("b"), S("500")});
    ASSERT_TRUE(testing_support::PumpUntilFinished(first, 300000));
    ASSERT_TRUE(testing_support::PumpUntilFinished(second, 300000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(S("Software\\Mine")));
    EXPECT_EQ(reg.GetValueNames().size(), 1001);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{S("current_user.reg"), S("current_user.reg.lock")}));
}

TEST_F(StoreHome, SaveWaitsForAnothersLockOnlySoLong) {
    ASSERT_TRUE(Save(S("First")));
    EXPECT_EQ(ModeOf(File() + S(".lock")), 0600u);
    const int held = ::open(QFile::encodeName(File() + S(".lock")).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Registry::SetLockWait(std::chrono::milliseconds(200));
    EXPECT_FALSE(Save(S("Second")));
    EXPECT_EQ(Registry::SaveProblem(RegistryHive::CurrentUser),
              (RegistryProblem{RegistryProblem::Busy, File(), 0}));
    ::close(held);
    Registry::ResetHives();
    EXPECT_TRUE(Save(S("Second")));
}

TEST_F(StoreHome, FileThatMayNotBeChangedIsWhatRefusesTheSave) {
    ASSERT_TRUE(Save(S("First")));
    const int fd = ::open(QFile::encodeName(File()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!immutable) {
        ::close(fd);
        GTEST_SKIP() << "no immutable files here (the administrator sets them, on some file "
                        "systems)";
    }
    EXPECT_FALSE(Save(S("Second")));
    EXPECT_EQ(Registry::SaveProblem(RegistryHive::CurrentUser),
              (RegistryProblem{RegistryProblem::NotWritten, File(), EPERM}));
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{S("current_user.reg"), S("current_user.reg.lock")}));
}

// Where the store lies: the user's (his folders left open to all to read by an earlier
// version), or the machine's, which all may read.
struct LockCase {
    const char* Name;
    RegistryHive Hive;
    // The lock file was left open to all to read, so that the other account holds it too.
    bool LockFileOpenToAll;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.Name;
}

class LockOfAnotherAccount : public StoreHome, public testing::WithParamInterface<LockCase> {};

// Another account locks every folder and file of the store it can open: the owner's saves
// go through without waiting.
TEST_P(LockOfAnotherAccount, HoldsNothingBack) {
    const LockCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator starts a process of another user's";
    const QString machine = home.filePath(S("machine"));
    if (c.Hive == RegistryHive::LocalMachine) {
        ASSERT_TRUE(QDir().mkpath(machine) &&
                    ::chmod(QFile::encodeName(machine).constData(), 0755) == 0);
        Registry::SetHiveFolder(RegistryHive::LocalMachine, machine);
    }
    const auto save = [&](const QString& name) {
        Registry reg(c.Hive);
        return reg.OpenKey(S("Software\\Mine"), true) && reg.WriteString(name, S("x")) &&
               reg.Flush();
    };
    ASSERT_TRUE(save(S("First")));
    const QString file = Registry::HiveFileName(c.Hive);
    QStringList places = {home.path(), Config(), Config() + S("/corvello"), Folder(), machine};
    for (const QString& folder : places)
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    if (c.LockFileOpenToAll) {
        ASSERT_EQ(::chmod(QFile::encodeName(file + S(".lock")).constData(), 0644), 0);
    }
    places << file << file + S(".lock");

    const testing_support::OtherUserLocks other(kOtherUser, places);
    ASSERT_TRUE(other.IsValid());
    EXPECT_GE(other.Held(), c.LockFileOpenToAll ? 4 : 3);
    Registry::SetLockWait(std::chrono::milliseconds(200));
    EXPECT_TRUE(save(S("Second")))
        << host::RegistryProblemText(Registry::SaveProblem(c.Hive)).toStdString();
    EXPECT_EQ(ModeOf(file + S(".lock")), 0600u);
    Registry::ResetHives();
    Registry reg(c.Hive);
    ASSERT_TRUE(reg.OpenKeyReadOnly(S("Software\\Mine")));
    EXPECT_EQ(reg.GetValueNames(), (QStringList{S("First"), S("Second")}));
    Registry::SetHiveFolder(RegistryHive::LocalMachine, QString());
}

INSTANTIATE_TEST_SUITE_P(Store, LockOfAnotherAccount,
                         testing::Values(LockCase{"users_store", RegistryHive::CurrentUser, false},
                                         LockCase{"users_store_with_a_lock_file_open_to_all",
                                                  RegistryHive::CurrentUser, true},
                                         LockCase{"machines_store", RegistryHive::LocalMachine,
                                                  false},
                                         LockCase{"machines_store_with_a_lock_file_open_to_all",
                                                  RegistryHive::LocalMachine, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A lock file that is no file of the owner's alone is refused, naming it; nothing is saved.
TEST_F(StoreHome, LockFileThatIsALinkIsRefused) {
    ASSERT_TRUE(Save(S("First")));
    const QString lock = File() + S(".lock");
    ASSERT_TRUE(QFile::remove(lock) && QFile::link(home.filePath(S("elsewhere")), lock));
    EXPECT_FALSE(Save(S("Second")));
    EXPECT_EQ(Registry::SaveProblem(RegistryHive::CurrentUser).kind, RegistryProblem::Link);
    EXPECT_EQ(Registry::SaveProblem(RegistryHive::CurrentUser).place, lock);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(S("elsewhere"))));
}

// Changes that only take away never make the store's folders, and write nothing where there
// is nothing to take away.
TEST_F(StoreHome, DeletesMakeNoFolders) {
    Registry reg;
    reg.DeleteEmptyKeysAbove(S("Software\\Vendor\\Program"));
    EXPECT_TRUE(reg.DeleteKeyIfEmpty(S("Software\\Vendor")));
    EXPECT_TRUE(reg.Flush());
    EXPECT_FALSE(QFileInfo::exists(Config()));

    ASSERT_TRUE(QDir().mkpath(Folder()));
    reg.DeleteEmptyKeysAbove(S("Software\\Vendor\\Program"));
    EXPECT_TRUE(reg.Flush());
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot),
              QStringList());
}

// The store's own folders go once empty, never through a link in their place and never while
// they hold anything; the settings folder stays.
TEST_F(StoreHome, EmptyFoldersGoOnlyAsTheStoresOwn) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    Registry::RemoveEmptyHiveFolders(RegistryHive::CurrentUser);
    EXPECT_FALSE(QFileInfo::exists(Config() + S("/corvello")));
    EXPECT_TRUE(QFileInfo(Config()).isDir());

    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(WriteWholeFile(Config() + S("/corvello/notes"), "kept"));
    Registry::RemoveEmptyHiveFolders(RegistryHive::CurrentUser);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
    EXPECT_TRUE(QFileInfo::exists(Config() + S("/corvello/notes")));

    // corvello a link to another folder that holds an empty "registry".
    ASSERT_TRUE(QDir(Config() + S("/corvello")).removeRecursively());
    const QString other = home.filePath(S("other"));
    ASSERT_TRUE(QDir().mkpath(other + S("/registry")));
    ASSERT_TRUE(QFile::link(other, Config() + S("/corvello")));
    Registry::RemoveEmptyHiveFolders(RegistryHive::CurrentUser);
    EXPECT_TRUE(QFileInfo(other + S("/registry")).isDir());
    EXPECT_TRUE(QFileInfo(Config() + S("/corvello")).isSymLink());
}

} // namespace
