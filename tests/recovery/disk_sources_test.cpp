// Disk and image sources: opening, the image trailer in the last 32 KiB, the detection of
// the file-system kind, the error codes of missing media, and saving a volume with its
// trailer.
#include "core/errors/thread_errors.h"
#include "fat_image.h"
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/sources/disk_io.h"
#include "recovery/sources/disk_message.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

using host::Owned;

// Builds a zeroed image of the given size with one text field, padded with spaces to 8 bytes, at
// the given offset. "FAT12" at 54 becomes "FAT12" plus three spaces in bytes 54 to 61, and an
// empty text leaves eight spaces. The text must be at most 8 bytes long: a longer one makes the
// field longer than the 8 bytes it replaces, so the image grows.
QByteArray bootSectorWith(int offset, const char* text, int size = 65536) {
    QByteArray data(size, 0);
    QByteArray field(8, ' ');
    field.replace(0, int(strlen(text)), text);
    data.replace(offset, 8, field);
    return data;
}

// Only the sector size, cluster size and cluster counts are set here. The total size and the
// sectors per cluster are left out, so a test that expects them checks values worked out from
// these.
QByteArray trailerOf(const QString& fileSystem, const QString& volumeName = QString()) {
    XCore::TXDiskInfoRecord info;
    info.FileSystemName = fileSystem;
    info.VolumeName = volumeName;
    info.VolumeSerial = 0x80001234;
    info.BytesPerSector = 512;
    info.ClusterSize = 4096;
    info.TotalClusters = 16;
    info.FreeClusters = 3;
    return info.SaveToText();
}

// Owns the temporary directory that the images live in, which is removed with this object. The
// tests declare it before the source, so the source is destroyed first and its file is not deleted
// under it.
class ImageFiles {
public:
    // The counter gives each call a new file name, so one test can write several images. A failed
    // write returns a null path.
    QString Write(const QByteArray& data) {
        const QString path = dir_.filePath(QStringLiteral("image%1.bin").arg(++count_));
        return testing_support::WriteWholeFile(path, data) ? path : QString();
    }
    // Only forms a path and creates nothing, so it serves for files that must be missing and for
    // targets of a save.
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private:
    QTemporaryDir dir_;
    int count_ = 0;
};

} // namespace

struct KindCase {
    const char* name;
    QByteArray image;
    uint8_t kind;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Failures then print the case's name instead of the image's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskSourceKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(DiskSourceKind, ComesFromTheReportedNameThenTheBootSector) {
    ImageFiles files;
    Owned<TXFileDiskIO> source(host::Construct<TXFileDiskIO>());
    // The error code is kept per thread, so a code left by earlier work would otherwise fail the
    // check at the end.
    XCore::ClearThreadError();
    ASSERT_TRUE(source->Open(files.Write(GetParam().image), TXStreamIO::FlagRead));
    EXPECT_EQ(source->FileSystemKind(), GetParam().kind);
    EXPECT_EQ(XCore::GetThreadErrorCode(), 0); // reading the boot sector leaves no error
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiskSourceKind,
    ::testing::Values(
        KindCase{"Fat12Text", bootSectorWith(54, "FAT12"), fsFAT12},
        KindCase{"Fat16Text", bootSectorWith(54, "FAT16"), fsFAT16},
        KindCase{"Fat32Text", bootSectorWith(82, "FAT32"), fsFAT32},
        KindCase{"ExFatText", bootSectorWith(3, "EXFAT"), fsExFAT},
        KindCase{"NoText", bootSectorWith(3, "MSDOS5.0"), fsUnknown},
        KindCase{"ReportedFat32", bootSectorWith(3, "") + trailerOf("FAT32"), fsFAT32},
        KindCase{"ReportedFatRefined", bootSectorWith(54, "FAT16") + trailerOf("FAT"), fsFAT16},
        KindCase{"ReportedFatOnly", bootSectorWith(3, "") + trailerOf("FAT"), fsFAT},
        KindCase{"ReportedNtfsWins", bootSectorWith(54, "FAT16") + trailerOf("NTFS"), fsNTFS},
        KindCase{"ReportedExFat", bootSectorWith(3, "") + trailerOf("exFAT"), fsExFAT},
        KindCase{"ReportedHfs", bootSectorWith(3, "") + trailerOf("HFS"), fsHFS},
        KindCase{"ReportedCdfs", bootSectorWith(3, "") + trailerOf("CDFS"), fsCDFS},
        KindCase{"NameIsCaseSensitive", bootSectorWith(3, "") + trailerOf("fat32"), fsUnknown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiskSource, ImagesMadeByMkfsGiveTheirKinds) {
    for (const auto& [bits, kind] : {std::pair{12, fsFAT12}, {16, fsFAT16}, {32, fsFAT32}}) {
        fattest::FatImage image(bits, bits == 32 ? 40000 : bits == 16 ? 16384 : 1440);
        ASSERT_TRUE(image.Ok());
        Owned<TXFileDiskIO> source(host::Construct<TXFileDiskIO>());
        ASSERT_TRUE(source->Open(image.Path(), TXStreamIO::FlagRead));
        EXPECT_EQ(source->FileSystemKind(), kind) << bits;
        EXPECT_EQ(source->DiskInfo().FileSystemName, QString()); // no trailer
    }
}

TEST(DiskSource, TheTrailerGivesTheImageItsFacts) {
    ImageFiles files;
    // The volume part is only 10,000 bytes, yet the total expected below is 16 * 4096 = 65,536: it
    // comes from the trailer's clusters, not from the file's length. The ampersand checks that the
    // name survives being written as text and read back.
    const QByteArray data =
        bootSectorWith(82, "FAT32", 10000) + trailerOf("FAT32", QStringLiteral("A&B"));
    Owned<TXFileDiskIO> source(host::Construct<TXFileDiskIO>());
    ASSERT_TRUE(source->Open(files.Write(data), TXStreamIO::FlagRead));
    const XCore::TXDiskInfoRecord& info = source->DiskInfo();
    EXPECT_EQ(info.VolumeName, QStringLiteral("A&B"));
    EXPECT_EQ(info.VolumeSerial, 0x80001234u);
    EXPECT_EQ(info.ClusterSize, 4096u);
    EXPECT_EQ(info.SectorsPerCluster, 8u);
    EXPECT_EQ(info.TotalBytes, 16 * 4096);
    EXPECT_EQ(info.DiskSize, data.size()); // the trailer stays inside the scanned data
    EXPECT_EQ(source->GetStream()->Size(), data.size());
}

TEST(DiskSource, OnlyTheLast32KiBAreSearchedForTheTrailer) {
    ImageFiles files;
    // A trailer followed by 40 KiB of volume data is not the image's trailer, and neither is
    // "<xml>" inside the volume's data earlier on.
    QByteArray data = bootSectorWith(54, "FAT16", 200000);
    const QByteArray stale = trailerOf("NTFS", QStringLiteral("old"));
    // The old trailer ends at byte 159,040, and the last 32 KiB start at 167,232, so all of it
    // lies outside the searched range. Replacing as many bytes as it holds keeps the image at
    // 200,000.
    data.replace(200000 - 40 * 1024 - stale.size(), stale.size(), stale);
    Owned<TXFileDiskIO> source(host::Construct<TXFileDiskIO>());
    ASSERT_TRUE(source->Open(files.Write(data), TXStreamIO::FlagRead));
    EXPECT_EQ(source->DiskInfo().FileSystemName, QString());
    EXPECT_EQ(source->DiskInfo().VolumeName, QString());
    // With no trailer, both sizes fall back to the length of the file.
    EXPECT_EQ(source->DiskInfo().TotalBytes, 200000);
    EXPECT_EQ(source->DiskInfo().DiskSize, 200000);
    // Had the old trailer been read, its "NTFS" would have won over the boot sector's text.
    EXPECT_EQ(source->FileSystemKind(), fsFAT16);
}

TEST(DiskSource, AMissingImageGivesCode31AndNoStream) {
    ImageFiles files;
    Owned<TXFileDiskIO> source(host::Construct<TXFileDiskIO>());
    XCore::ClearThreadError();
    EXPECT_FALSE(source->Open(files.Path("missing.bin"), TXStreamIO::FlagRead));
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecFileNotFound);
    EXPECT_EQ(source->GetStream(), nullptr);
    // Closing after a failed open must be harmless, and a save without a stream must fail before
    // it creates the target.
    source->Close();
    EXPECT_FALSE(source->SaveToFile(files.Path("copy.bin")));
    EXPECT_FALSE(QFile::exists(files.Path("copy.bin")));
    XCore::ClearThreadError();
}

TEST(DiskSource, AVolumeOpensReadOnlyAndSavesWithItsTrailer) {
    // Declared before the source so that the registered volume outlives it.
    testing_support::FaultVolumeScope faults;
    const QByteArray card = bootSectorWith(54, "FAT16", 8192);
    faults.Add(QStringLiteral("/dev/test-card"), card);
    ImageFiles files;
    Owned<TXDiskIO> source(host::Construct<TXDiskIO>());
    ASSERT_TRUE(source->Open(QStringLiteral("/dev/test-card"), TXStreamIO::FlagRead));
    EXPECT_EQ(source->FileSystemKind(), fsFAT16);
    EXPECT_EQ(source->GetStream()->Size(), card.size());
    ASSERT_TRUE(source->SaveToFile(files.Path("card.bin")));
    EXPECT_FALSE(source->SaveToFile(files.Path("card.bin"))); // never over an existing file
    const QByteArray bytes = testing_support::ReadWholeFile(files.Path("card.bin"));
    EXPECT_EQ(bytes.left(card.size()), card);
    // The saved file is the volume's bytes followed directly by the trailer text, the same layout
    // the image tests build by hand.
    EXPECT_EQ(bytes.mid(card.size()), source->DiskInfo().SaveToText());
    ASSERT_TRUE(source->Reopen());
    EXPECT_NE(source->GetStream(), nullptr);

    XCore::ClearThreadError();
    // The source is still open from the Reopen above, so this also checks that a refused open
    // leaves no earlier stream behind.
    EXPECT_FALSE(source->Open(QStringLiteral("/dev/test-card"),
                              TXStreamIO::FlagRead | TXStreamIO::FlagWrite));
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecAccessDenied);
    EXPECT_EQ(source->GetStream(), nullptr);
    XCore::ClearThreadError();
    EXPECT_FALSE(source->Open(QStringLiteral("/dev/no-such-card-here"), TXStreamIO::FlagRead));
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecDeviceNotReady);
    // After a failed open there is nothing to go back to, even though the first volume is still
    // registered.
    EXPECT_FALSE(source->Reopen());
    XCore::ClearThreadError();
}

TEST(DiskAspect, AssignCopiesTheThreeFields) {
    Owned<TXDiskAspect> a(host::Construct<TXDiskAspect>());
    a->Name = QStringLiteral("/dev/sdb1");
    a->Size = 1 << 30;
    a->NotReady = true;
    Owned<TXDiskAspect> b(host::Construct<TXDiskAspect>());
    b->Assign(a.get());
    EXPECT_EQ(b->Name, a->Name);
    EXPECT_EQ(b->Size, a->Size);
    EXPECT_TRUE(b->NotReady);
}
