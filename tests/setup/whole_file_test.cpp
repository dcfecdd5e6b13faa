// An installed file, a copied one, a saved text (an uninstall log, a profile) and a desktop
// entry are whole on the disk before they take the place of the file that stood there: the new
// file is flushed before the rename and its folder after it. A disk that reports a write error
// only at the flush fails the write, and the earlier file stays as it was.
#include "setup/actions/file_actions.h"

#include "setup/base/xerrors.h"
#include "setup/base/xshell_utils.h"
#include "tests/setup/flush_watch.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace XInstall;
using namespace testing_support;
using XInstallTests::FlushEvent;
using XInstallTests::FlushWatch;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

const QByteArray kNew = "#!/bin/sh\necho the new program\n";

struct WriteCase {
    const char* Name;
    // The file a write of the new content puts in Dir's place "target" (its path changes for
    // a desktop entry), and whether the write says it succeeded.
    std::function<bool(const QTemporaryDir& dir, QString& target)> Write;
    // The size of what it writes.
    qint64 Size;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.Name;
}

class WholeFiles : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(S("target"));
        // What stands there before: for a desktop entry, the entry the shortcut names.
        ASSERT_TRUE(WriteWholeFile(target, "the old file"));
        ASSERT_TRUE(WriteWholeFile(DesktopEntryPath(target), "the old file"));
    }

    QTemporaryDir dir;
    QString target;
};

TEST_P(WholeFiles, AreOnTheDiskBeforeTheyReplaceAnother) {
    const WriteCase& c = GetParam();
    FlushWatch watch(dir.path());
    ASSERT_TRUE(c.Write(dir, target));
    EXPECT_EQ(QFileInfo(target).size(), c.Size);
    const QList<FlushEvent> events = watch.Events();
    // The new file, whole, beside the target and not yet in its place...
    const auto file =
        std::find_if(events.begin(), events.end(), [](const FlushEvent& e) { return !e.Folder; });
    ASSERT_NE(file, events.end()) << "the new file was not flushed";
    EXPECT_NE(file->Path, target);
    EXPECT_EQ(QFileInfo(file->Path).path(), dir.path());
    EXPECT_EQ(file->Size, c.Size);
    // ... then the folder, once it holds the new file in the target's place.
    const auto folder = std::find_if(
        file, events.end(), [&](const FlushEvent& e) { return e.Folder && e.Path == dir.path(); });
    ASSERT_NE(folder, events.end()) << "the folder was not flushed after the rename";
    EXPECT_TRUE(folder->Names.contains(QFileInfo(target).fileName()));
    EXPECT_FALSE(folder->Names.contains(QFileInfo(file->Path).fileName()))
        << folder->Names.join(u' ').toStdString();
}

TEST_P(WholeFiles, FailWhenTheFlushFailsAndLeaveTheEarlierFile) {
    const WriteCase& c = GetParam();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    {
        FlushWatch failing(dir.path(), EIO);
        EXPECT_FALSE(c.Write(dir, target));
    }
    EXPECT_EQ(ReadWholeFile(target), "the old file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholeFiles,
    testing::Values(WriteCase{"an_installed_file",
                              [](const QTemporaryDir&, QString& target) {
                                  XError().Clear();
                                  const bool written =
                                      WriteItemFile(TXOverwriteRule::None, {}, target, kNew, {}, 0);
                                  // A failed flush is told as a file that could not be written.
                                  EXPECT_EQ(XError().Code, written ? 0 : int(xieWriteFile));
                                  return written;
                              },
                              kNew.size()},
                    WriteCase{"a_copied_file",
                              [](const QTemporaryDir& dir, QString& target) {
                                  const QString source = dir.filePath(S("source/program"));
                                  EXPECT_TRUE(QDir().mkpath(QFileInfo(source).path()));
                                  EXPECT_TRUE(WriteWholeFile(source, kNew));
                                  return CopyFileChecked(TXOverwriteRule::None, target, source);
                              },
                              kNew.size()},
                    WriteCase{"a_saved_text",
                              [](const QTemporaryDir&, QString& target) {
                                  return ReplaceFileContents(target, kNew, 0644);
                              },
                              kNew.size()},
                    WriteCase{
                        "a_desktop_entry",
                        [](const QTemporaryDir&, QString& target) {
                            const bool written = CreateShellLink(target, S("The program"),
                                                                 S("/bin/sh"), {}, {}, {}, 0);
                            target = DesktopEntryPath(target);
                            return written;
                        },
                        DesktopEntryText(S("target"), S("The program"), S("/bin/sh"), {}, {}, {}, 0)
                            .toUtf8()
                            .size()}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
