// Restoring found files: byte-identical copies, names made unique with a counter, names
// that stay inside the folder, unchecked items skipped, and no writing onto the source.
#include "recovery/restore/restore_files_thread.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace scantest;

TEST(Restore, ListedAndCarvedFilesComeBackByteIdentical) {
    fattest::FatImage fat(32, 40 * 1024);
    ASSERT_TRUE(fat.Ok());
    const QByteArray a = fixtures::JpegFile({300, 200}), b = fixtures::JpegFile({120, 80, true});
    ASSERT_TRUE(fat.Copy("/A.JPG", a, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/B.JPG", b, "2021-03-04 05:06:08"));
    QTemporaryDir out;
    ScanOutcome scan;
    const ScanOutcome restore = RunScanAndRestore({ImageScan(fat.Path()), out.path(), {}}, scan);
    ASSERT_TRUE(restore.Ended);
    EXPECT_EQ(restore.Operation, "Restore");
    EXPECT_EQ(restore.Error.Code, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("A.JPG")), a);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("B.JPG")), b);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), scan.Files.size());
}

TEST(Restore, UncheckedItemsAreNotWritten) {
    fattest::FatImage fat(32, 40 * 1024);
    ASSERT_TRUE(fat.Ok());
    ASSERT_TRUE(fat.Copy("/KEEP.JPG", fixtures::JpegFile({64, 64}), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/SKIP.JPG", fixtures::JpegFile({80, 64}), "2021-03-04 05:06:08"));
    QTemporaryDir out;
    ScanOutcome scan;
    RestoreRequest request{ImageScan(fat.Path()), out.path(),
                           [](const Found& f) { return f.Name == "KEEP.JPG"; }};
    const ScanOutcome restore = RunScanAndRestore(request, scan);
    EXPECT_EQ(restore.Error.Code, 0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"KEEP.JPG"});
    EXPECT_GT(restore.ProgressMessages, 0);
}

struct NameCase {
    const char* name;
    QString given;
    QString safe;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class RestoreNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RestoreNames, StayInsideTheFolder) {
    EXPECT_EQ(XQV::SafeRestoreName(GetParam().given), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestoreNames,
    ::testing::Values(NameCase{"Plain", "000001.jpg", "000001.jpg"},
                      NameCase{"ParentPath", "../../etc/x.jpg", "_._.._etc_x.jpg"},
                      NameCase{"Dots", "..", "___"}, NameCase{"Dot", ".", "__"},
                      NameCase{"Backslash", "a\\b.jpg", "a_b.jpg"},
                      NameCase{"Control", QString("a\nb.jpg"), "a_b.jpg"},
                      NameCase{"C1Control", QString::fromUtf16(u"a\u009b[2Jb.jpg"), "a_[2Jb.jpg"},
                      NameCase{"Delete", QString::fromUtf16(u"a\u007fb.jpg"), "a_b.jpg"},
                      NameCase{"HiddenFile", ".JPG", "_JPG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Restore, SameNamesGetACounterBeforeTheExtension) {
    QTemporaryDir dir;
    const QByteArray first = fixtures::JpegFile({64, 64}), second = fixtures::JpegFile({96, 64});
    QByteArray image(4096, '\0');
    const int64_t firstAt = image.size();
    image += first;
    image += QByteArray(2048 - image.size() % 512, '\0');
    const int64_t secondAt = image.size();
    image += second;
    image += QByteArray(4096, '\0');
    const QString path = dir.filePath("raw.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(path, image));

    // Every scan names its first carved file 000001.jpg; restoring it twice into one folder
    // keeps both copies.
    QTemporaryDir out;
    for (int run = 0; run < 2; ++run) {
        ScanOutcome scan;
        RestoreRequest request{ImageScan(path), out.path(), [firstAt](const Found& found) {
                                   return found.Blocks.Items(0).Start == firstAt;
                               }};
        EXPECT_EQ(RunScanAndRestore(request, scan).Error.Code, 0);
        ASSERT_EQ(scan.Files.size(), 2u);
        EXPECT_EQ(scan.Files[0].Name, "000001.jpg");
        EXPECT_EQ(scan.Files[1].Blocks.Items(0).Start, secondAt);
    }
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("000001.jpg")), first);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("0000011.jpg")), first);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 2);
}

TEST(Restore, AFragmentedFileIsItsExtentsWithoutTheSlack) {
    fattest::FatImage fat(32, 40 * 1024);
    ASSERT_TRUE(fat.Ok());
    // A hole behind which a file is kept; filling the rest and freeing it again makes the
    // next file start in the hole and go on after the kept file.
    ASSERT_TRUE(fat.Copy("/HOLE.BIN", fattest::PatternBytes(3000, 1), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/KEEP.BIN", fattest::PatternBytes(2000, 2), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/FILL.BIN", QByteArray(fat.FreeBytes(), '\0'), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Delete("/FILL.BIN"));
    ASSERT_TRUE(fat.Delete("/HOLE.BIN"));
    const QByteArray split = fixtures::JpegFile({400, 300});
    ASSERT_GT(split.size(), 3000);
    ASSERT_TRUE(fat.Copy("/SPLIT.JPG", split, "2021-03-04 05:06:08"));
    const std::vector<uint32_t> chain = fat.Chain("/SPLIT.JPG");
    ASSERT_FALSE(chain.empty());
    ASSERT_NE(chain.back() - chain.front() + 1, chain.size())
        << "the file is meant to be fragmented";

    QTemporaryDir out;
    ScanOutcome scan;
    const ScanOutcome restore = RunScanAndRestore({ImageScan(fat.Path()), out.path(), {}}, scan);
    ASSERT_EQ(restore.Error.Code, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("SPLIT.JPG")), split);
}

// A formatted card leaves no FAT: a file of a lost folder is taken as filling the free
// clusters from its first one on. A small photo that starts inside the run so assumed for
// a fragmented neighbour is still listed by its name and restored whole, whichever of the
// two entries comes first in the folder.
class LostFolderNeighbours : public ::testing::TestWithParam<bool> {};

TEST_P(LostFolderNeighbours, ASmallPhotoInsideANeighboursAssumedRunKeepsItsName) {
    const bool bigFirst = GetParam();
    fattest::FatImage fat(16, 16384);
    ASSERT_TRUE(fat.Ok());
    const char* modified = "2021-03-04 05:06:08";
    ASSERT_TRUE(fat.MakeDir("/DCIM"));
    // A hole before the small photo that the big photo fills once it is freed, so that the
    // big photo starts there and goes on behind the small one. A freed entry of the folder
    // gives its place to the big photo's entry; one in the root is gone with the format.
    const char* hole = bigFirst ? "/DCIM/HOLE.BIN" : "/HOLE.BIN";
    ASSERT_TRUE(fat.Copy(hole, fattest::PatternBytes(3000, 1), modified));
    const QByteArray small = fixtures::JpegFile({120, 90});
    ASSERT_TRUE(fat.Copy("/DCIM/SMALL.JPG", small, modified));
    ASSERT_TRUE(fat.Copy("/FILL.BIN", QByteArray(fat.FreeBytes(), '\0'), modified));
    ASSERT_TRUE(fat.Delete("/FILL.BIN"));
    ASSERT_TRUE(fat.Delete(hole));
    const QByteArray big = fixtures::JpegFile({640, 480});
    ASSERT_TRUE(fat.Copy("/DCIM/BIG.JPG", big, modified));
    const std::vector<uint32_t> bigChain = fat.Chain("/DCIM/BIG.JPG");
    const std::vector<uint32_t> smallChain = fat.Chain("/DCIM/SMALL.JPG");
    ASSERT_FALSE(bigChain.empty());
    ASSERT_FALSE(smallChain.empty());
    ASSERT_LT(bigChain.front(), smallChain.front());
    ASSERT_GT(bigChain.back(), smallChain.back()) << "the big photo is meant to go on behind";
    ASSERT_TRUE(fat.Reformat(16));

    QTemporaryDir out;
    ScanOutcome scan;
    const ScanOutcome restore = RunScanAndRestore({ImageScan(fat.Path()), out.path(), {}}, scan);
    ASSERT_EQ(restore.Error.Code, 0);
    QStringList names;
    for (const Found& f : scan.Files)
        names << f.Name;
    EXPECT_TRUE(names.contains("BIG.JPG")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("SMALL.JPG")) << names.join(' ').toStdString();
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath("SMALL.JPG")), small);
}

INSTANTIATE_TEST_SUITE_P(Order, LostFolderNeighbours, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "BigEntryFirst" : "SmallEntryFirst");
});
