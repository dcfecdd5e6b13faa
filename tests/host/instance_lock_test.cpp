// The single-instance lock and its runtime folder. A flock belongs to one open file, so a
// second lock object of this process competes as a second program would (the tests of the
// application object do the same across processes).
#include "host/instance_lock.h"
#include "host/runtime_folder.h"
#include "host/system_folders.h"
#include "tests/support/runtime_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace host;

namespace {

// Points the runtime folder (and the temporary folder Qt falls back on) somewhere private.
class RuntimeFolder : public ::testing::Test {
protected:
    void TearDown() override {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    }
    static mode_t modeOf(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    testing_support::PrivateRuntimeFolder base;
    QByteArray savedTmp = qgetenv("TMPDIR");
};

TEST_F(RuntimeFolder, TheLockIsOneHolderAtATimeAndFreeAgainWhenReleased) {
    const QString name = QStringLiteral("Local\\Velmora Corvello");
    EXPECT_FALSE(InstanceLock::IsHeld(name));

    std::unique_ptr<InstanceLock> first, second;
    ASSERT_EQ(InstanceLock::Acquire(name, first), InstanceLock::Outcome::Acquired);
    EXPECT_TRUE(InstanceLock::IsHeld(name));
    EXPECT_EQ(InstanceLock::Acquire(name, second), InstanceLock::Outcome::Held);
    EXPECT_EQ(second, nullptr);
    // The query left the lock with its holder.
    EXPECT_TRUE(InstanceLock::IsHeld(name));
    EXPECT_EQ(InstanceLock::Acquire(QStringLiteral("Local\\Another"), second),
              InstanceLock::Outcome::Acquired);

    EXPECT_EQ(modeOf(first->Path()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(first->Path()).path()), 0700u);
    EXPECT_TRUE(first->Path().startsWith(base.Path() + QStringLiteral("/corvello/")));

    first.reset();
    EXPECT_FALSE(InstanceLock::IsHeld(name));
    EXPECT_EQ(InstanceLock::Acquire(name, first), InstanceLock::Outcome::Acquired);
}

TEST_F(RuntimeFolder, AQueryNeverCreatesALockFile) {
    EXPECT_FALSE(InstanceLock::IsHeld(QStringLiteral("Local\\Nobody")));
    EXPECT_FALSE(QFileInfo::exists(base.Path() + QStringLiteral("/corvello")));
}

TEST_F(RuntimeFolder, ALinkPlantedUnderTheLockNameIsNotFollowed) {
    const QString folder = base.Path() + QStringLiteral("/corvello");
    ASSERT_TRUE(PrepareRuntimeFolder(folder));
    const QString target = base.Path() + QStringLiteral("/victim");
    const QString link = folder + u'/' + RuntimeFileName(QStringLiteral("Local\\X"), ".lock");
    ASSERT_TRUE(QFile::link(target, link));
    // The fallback folder is the same as the primary one here, so nothing else is tried.
    std::unique_ptr<InstanceLock> lock;
    EXPECT_EQ(InstanceLock::Acquire(QStringLiteral("Local\\X"), lock),
              InstanceLock::Outcome::Failed);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(RuntimeFolder, AnUnusableRuntimeFolderFallsBackAndNoFolderAtAllFailsWithADiagnostic) {
    // A file where the runtime folder should be: Qt's private folder under TMPDIR is used.
    QTemporaryDir tmp;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString file = base.Path() + QStringLiteral("/not-a-folder");
    QFile(file).open(QIODevice::WriteOnly);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(file));
    std::unique_ptr<InstanceLock> lock;
    ASSERT_EQ(InstanceLock::Acquire(QStringLiteral("Local\\Fallback"), lock),
              InstanceLock::Outcome::Acquired);
    EXPECT_TRUE(lock->Path().startsWith(tmp.path())) << qPrintable(lock->Path());
    EXPECT_TRUE(InstanceLock::IsHeld(QStringLiteral("Local\\Fallback")));
    lock.reset();

    // Neither folder can be used (a file where Qt's own folder would be): False, and the
    // reason is told.
    QTemporaryDir blockedTmp;
    qputenv("TMPDIR", QFile::encodeName(blockedTmp.path()));
    QFile(blockedTmp.path() + QStringLiteral("/runtime-") + UserName()).open(QIODevice::WriteOnly);
    for (const QString& folder : RuntimeFolderCandidates())
        ASSERT_FALSE(PrepareRuntimeFolder(folder)) << qPrintable(folder);
    static QString diagnostic;
    diagnostic.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { diagnostic += text; });
    EXPECT_EQ(InstanceLock::Acquire(QStringLiteral("Local\\Nowhere"), lock),
              InstanceLock::Outcome::Failed);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(diagnostic.contains(QStringLiteral("Local\\Nowhere"))) << qPrintable(diagnostic);
}

struct FileNameCase {
    const char* name;
    QString title;
    QString expectedPrefix;
};
void PrintTo(const FileNameCase& c, std::ostream* os) {
    *os << c.name;
}

class RuntimeFileNames : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(RuntimeFileNames, KeepSafeCharactersAndAddAStableHash) {
    const QString fileName = RuntimeFileName(GetParam().title, QStringLiteral(".lock"));
    EXPECT_TRUE(fileName.startsWith(GetParam().expectedPrefix + u'-')) << qPrintable(fileName);
    EXPECT_EQ(fileName.size(), GetParam().expectedPrefix.size() + 1 + 8 + 5);
    EXPECT_EQ(fileName, RuntimeFileName(GetParam().title, QStringLiteral(".lock")));
    EXPECT_FALSE(fileName.contains(u'/'));
}

INSTANTIATE_TEST_SUITE_P(
    Lock, RuntimeFileNames,
    ::testing::Values(FileNameCase{"title", "Velmora Corvello", "Velmora_Corvello"},
                      FileNameCase{"mutex_name", "Local\\Velmora Corvello",
                                   "Local_Velmora_Corvello"},
                      FileNameCase{"path_like", "../../etc/passwd", ".._.._etc_passwd"},
                      FileNameCase{"long_name_cut_at_forty", QString(60, u'a'), QString(40, u'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimeFileNames, TitlesThatCleanAlikeStillDiffer) {
    EXPECT_NE(RuntimeFileName("a b", ".lock"), RuntimeFileName("a/b", ".lock"));
}

} // namespace
