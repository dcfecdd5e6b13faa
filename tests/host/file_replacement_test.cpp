// Saving over a file through a replacement beside it: the saved file keeps the permissions of
// the one it replaced, and a replacement that is not kept leaves the old file as it was.
#include "host/file_replacement.h"
#include "host/owned.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

mode_t ModeOf(const QString& fileName) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(fileName).constData(), &st), 0);
    return st.st_mode & 07777;
}

bool Replace(const QString& fileName, const QByteArray& content, bool keep) {
    host::Owned<host::FileStream> file(host::CreateReplacementFile(fileName));
    file->WriteBuffer(content.constData(), content.size());
    return host::FinishReplacementFile(file.get(), fileName, keep);
}

class ReplacedFileMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(ReplacedFileMode, IsTheOldFilesMode) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.conf"));
    WriteWholeFile(name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), GetParam()), 0);
    ASSERT_TRUE(Replace(name, "new", true));
    EXPECT_EQ(ReadWholeFile(name), "new");
    EXPECT_EQ(ModeOf(name), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFileMode, ::testing::Values(0600, 0640, 0644, 0700));

TEST(FileReplacement, NewFileIsMadeAndADroppedReplacementLeavesTheOld) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("filer.dat"));
    ASSERT_TRUE(Replace(name, "first", true));
    EXPECT_EQ(ReadWholeFile(name), "first");
    EXPECT_FALSE(Replace(name, "second", false));
    EXPECT_EQ(ReadWholeFile(name), "first");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
