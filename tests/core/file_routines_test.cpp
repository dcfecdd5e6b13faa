// File routines in a temporary folder: unique names and folders, the exclusive create that
// never opens an existing file or follows a link, the writable-folder probe and deletion.
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace XCore;

namespace {

// Each test gets its own temporary folder, which is removed with its contents when the fixture is
// destroyed.
class FileRoutines : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
    void Touch(const QString& name, const QByteArray& content = "x") {
        QFile f(Path(name));
        // A failed ASSERT leaves only this helper, and the test itself goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A file that is missing or cannot be opened looks the same as an empty one, so the tests
    // compare with texts that are not empty.
    QByteArray Content(const QString& name) {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

TEST_F(FileRoutines, UniqueFileNamePutsTheCounterBeforeTheExtension) {
    // A free name comes back unchanged. The function does not create the file, which is why the
    // test does so before asking again.
    EXPECT_EQ(MakeUniqueFileName(Path("000001.jpg")), Path("000001.jpg"));
    Touch("000001.jpg");
    EXPECT_EQ(MakeUniqueFileName(Path("000001.jpg")), Path("0000011.jpg"));
    Touch("0000011.jpg");
    // The counter is replaced and not extended: after 1 comes 2, always put behind the original
    // "000001".
    EXPECT_EQ(MakeUniqueFileName(Path("000001.jpg")), Path("0000012.jpg"));
    Touch("data");
    EXPECT_EQ(MakeUniqueFileName(Path("data")), Path("data1"));
    ASSERT_TRUE(QDir().mkpath(Path("a.b")));
    EXPECT_EQ(MakeUniqueFileName(Path("a.b")), Path("a1.b")); // a folder counts as taken
    EXPECT_EQ(MakeUniqueFileName(Path("a.b/c")), Path("a.b/c"));
    Touch(".cfg");
    // All of ".cfg" counts as the extension, so the counter goes in front of the dot.
    EXPECT_EQ(MakeUniqueFileName(Path(".cfg")), Path("1.cfg"));
    EXPECT_EQ(MakeUniqueFileName(Path("new/sub/x.txt")), Path("new/sub/x.txt"));
    // Asking for a name has a side effect: the missing folders on the way to it are created.
    EXPECT_TRUE(IsExistingDir(Path("new/sub")));
}

TEST_F(FileRoutines, ExclusiveCreateSkipsFilesAndLinksWithoutTouchingThem) {
    Touch("photo.jpg", "original");
    // The link points to a file that does not exist. A plain existence check would follow it and
    // call the name free, while an exclusive create finds it taken and moves on to photo2.jpg.
    ASSERT_EQ(::symlink(QFile::encodeName(Path("target")).constData(),
                        QFile::encodeName(Path("photo1.jpg")).constData()),
              0);
    QString created;
    host::FileStream* stream = CreateUniqueFile(Path("photo.jpg"), created);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(created, Path("photo2.jpg"));
    stream->WriteBuffer("new", 3);
    // The caller owns the stream and has to free it, here before the new file is read back.
    stream->Free();
    EXPECT_EQ(Content("photo.jpg"), "original");
    EXPECT_FALSE(QFile::exists(Path("target"))); // the dangling link was not followed
    EXPECT_EQ(Content("photo2.jpg"), "new");
}

TEST_F(FileRoutines, ExclusiveCreateFailureIsRecorded) {
    ClearThreadError();
    Touch("file");
    // Filled beforehand to show that a failure empties the name. The create cannot work, since
    // "file" is a regular file and can have no entries below it.
    QString created = "stale";
    EXPECT_EQ(CreateUniqueFile(Path("file/inside.txt"), created), nullptr);
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(GetThreadErrorCode(), xecWrite);
    ClearThreadError();
}

TEST_F(FileRoutines, UniqueDirSkipsFilesAndFoldersAndCreatesTheFirstFree) {
    Touch("Recovered");
    ASSERT_TRUE(QDir().mkpath(Path("Recovered1")));
    // The plain name is taken by a file and 1 by a folder, so 2 is the first free one.
    EXPECT_EQ(MakeUniqueDir(dir_.path(), "Recovered"), Path("Recovered2"));
    EXPECT_TRUE(IsExistingDir(Path("Recovered2")));
    EXPECT_EQ(MakeUniqueDir(Path("Recovered"), "x"), ""); // parent is a file
}

TEST_F(FileRoutines, WritableProbeDeletesOnlyItsOwnFile) {
    Touch("tmp.tmp", "someone else's");
    // With tmp.tmp taken, the probe has to use another name, and it must leave neither its own
    // file behind nor the existing one changed.
    EXPECT_TRUE(IsDirWritable(dir_.path()));
    EXPECT_EQ(Content("tmp.tmp"), "someone else's");
    EXPECT_FALSE(QFile::exists(Path("tmp1.tmp")));
    // The probe creates a missing folder and leaves it in place.
    EXPECT_TRUE(IsDirWritable(Path("made/here")));
    EXPECT_TRUE(IsExistingDir(Path("made/here")));
    // Even root cannot create files below /proc/self/fdinfo.
    EXPECT_FALSE(IsDirWritable("/proc/self/fdinfo"));
}

TEST_F(FileRoutines, ExistenceAndDeletion) {
    Touch("f");
    EXPECT_TRUE(FileOrDirExists(Path("f")));
    EXPECT_TRUE(IsExistingFile(Path("f")));
    EXPECT_FALSE(IsExistingDir(Path("f")));
    EXPECT_TRUE(IsExistingDir(dir_.path()));
    EXPECT_FALSE(FileOrDirExists(""));
    // Paths are compared after "/./" has been resolved, but upper and lower case stay different.
    EXPECT_TRUE(SameFileName(Path("f"), dir_.path() + "/./f"));
    EXPECT_FALSE(SameFileName(Path("f"), Path("F")));
    EXPECT_TRUE(DeleteFileForced(Path("f")));
    EXPECT_FALSE(FileOrDirExists(Path("f")));
    // Deleting a file that is already gone counts as success.
    EXPECT_TRUE(DeleteFileForced(Path("f")));
    ASSERT_TRUE(QDir().mkpath(Path("folder")));
    // A folder is not a file to delete, so the call gives up with false after its tries.
    EXPECT_FALSE(DeleteFileRetry(Path("folder"), 3, 1));
    Touch("g");
    EXPECT_TRUE(DeleteFileRetry(Path("g"), 3, 1));
    EXPECT_EQ(AddPathDelimiter("/a"), "/a/");
    EXPECT_EQ(AddPathDelimiter("/a/"), "/a/");
    EXPECT_FALSE(SafeForceDirectories(""));
}

TEST(FileFilters, MakesAndJoinsEntries) {
    // The label repeats the mask in brackets, and bars separate label from mask as well as entry
    // from entry, with none at the end.
    EXPECT_EQ(JoinFilters({MakeFilterItem("Images", "*.img"), MakeFilterItem("All", "*.*")}),
              "Images (*.img)|*.img|All (*.*)|*.*");
}

} // namespace
