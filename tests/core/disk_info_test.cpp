// Volume facts: the image trailer text, and the facts read from FAT images made by mkfs.fat,
// compared with what mkfs.fat and mtools report.
#include "core/volume/disk_info.h"
#include "host/raw_volume.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace XCore;

TEST(DiskInfoText, WritesTheExactTrailerAndReadsItBack) {
    TXDiskInfoRecord r;
    // Above the largest signed 32-bit number, so a serial printed as signed would come out
    // negative instead of as 2596069104.
    r.VolumeSerial = 0x9ABCDEF0;
    r.MaxComponentLength = 255;
    // Holds all five characters that XML escapes, and a letter that takes two bytes in UTF-8.
    r.VolumeName = QStringLiteral("A&B <\"x'y\"> \u00e9");
    r.FileSystemName = QStringLiteral("FAT32");
    r.BytesPerSector = 512;
    r.ClusterSize = 4096;
    r.TotalClusters = 123456;
    r.FreeClusters = 1000;
    const QByteArray text = r.SaveToText();
    // The comparison is byte for byte: a line break follows the opening tag and another precedes
    // the closing one, with none between the elements or at the end.
    EXPECT_EQ(text,
              QByteArray("<xml>\r\n<volume_serial>2596069104</volume_serial>"
                         "<volume_max_length>255</volume_max_length>"
                         "<volume_name>A&amp;B &lt;&quot;x&apos;y&quot;&gt; \xc3\xa9</volume_name>"
                         "<file_system>FAT32</file_system><sector_size>512</sector_size>"
                         "<cluster_size>4096</cluster_size><total_clusters>123456</total_clusters>"
                         "<free_clusters>1000</free_clusters>\r\n</xml>"));
    TXDiskInfoRecord back;
    // Loading must reset what the text does not carry. This value has to vanish for back to equal
    // expected, whose Root was not set.
    back.Root = QStringLiteral("stale");
    back.LoadFromText(text);
    TXDiskInfoRecord expected = r;
    // These fields are not in the text; loading derives them from those that are: 4096 / 512 = 8
    // sectors per cluster, and cluster counts times 4096 for the byte sizes.
    expected.SectorsPerCluster = 8;
    expected.TotalBytes = expected.DiskSize = 123456LL * 4096;
    expected.FreeBytes = 1000LL * 4096;
    EXPECT_EQ(back, expected);
}

struct TextCase {
    const char* name;
    const char* text;
    uint32_t clusterSize, sectorsPerCluster, serial;
    int64_t totalBytes;
    QString volumeName;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskInfoLoad : public ::testing::TestWithParam<TextCase> {};

TEST_P(DiskInfoLoad, ReadsWhatIsThere) {
    TXDiskInfoRecord r;
    r.LoadFromText(GetParam().text);
    EXPECT_EQ(r.ClusterSize, GetParam().clusterSize);
    EXPECT_EQ(r.SectorsPerCluster, GetParam().sectorsPerCluster);
    EXPECT_EQ(r.VolumeSerial, GetParam().serial);
    EXPECT_EQ(r.TotalBytes, GetParam().totalBytes);
    EXPECT_EQ(r.VolumeName, GetParam().volumeName);
    // The getter gives 1024 when the cluster size is unknown, while the field itself stays 0.
    EXPECT_EQ(r.GetClusterSize(), r.ClusterSize ? r.ClusterSize : 1024u);
}

// Missing or unusable numbers read as 0: "12ab" is not taken as 12. A sector size of 0 leaves the
// sectors per cluster at 0 without dividing, while 2 * 4096 still gives 8192 bytes. "&amp;lt;"
// becomes "&lt;"; a second decoding would make it "<". In the last case the product does not fit
// 64 bits, so the total is 0 instead of a wrapped number.
INSTANTIATE_TEST_SUITE_P(
    Table, DiskInfoLoad,
    ::testing::Values(
        TextCase{"NoClusterSize",
                 "<xml>\r\n<sector_size>512</sector_size><total_clusters>9</total_clusters>", 0, 0,
                 0, 0, QString()},
        TextCase{"SectorSizeZero",
                 "<cluster_size>4096</cluster_size><total_clusters>2</total_clusters>", 4096, 0, 0,
                 8192, QString()},
        TextCase{"NotANumber", "<volume_serial>12ab</volume_serial><cluster_size>-5</cluster_size>",
                 0, 0, 0, 0, QString()},
        TextCase{"EntityDecodedOnce", "<volume_name>&amp;lt;&lt;</volume_name>", 0, 0, 0, 0,
                 QStringLiteral("&lt;<")},
        TextCase{"FirstElementWins",
                 "<volume_serial>7</volume_serial><volume_serial>8</volume_serial>", 0, 0, 7, 0,
                 QString()},
        TextCase{"Overflow",
                 "<cluster_size>4294967295</cluster_size><total_clusters>9223372036854775807</"
                 "total_clusters>",
                 4294967295u, 0, 0, 0, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The values set beforehand prove that a failed call leaves the fields as they were, so a caller
// keeps its earlier facts.
TEST(DiskInfo, GeometryOfAMissingDeviceFailsAndLeavesTheRecord) {
    TXDiskInfoRecord r;
    r.VolumeName = QStringLiteral("kept");
    r.DiskSize = 42;
    EXPECT_FALSE(r.ReadGeometry(QStringLiteral("/dev/no-such-card")));
    EXPECT_EQ(r.VolumeName, QStringLiteral("kept"));
    EXPECT_EQ(r.DiskSize, 42);
}

namespace {

// A device of Size bytes reporting Geometry, or none when its tracks have no sectors.
class GeometryVolume : public host::RawVolume {
public:
    GeometryVolume(int64_t size, host::DriveGeometry geometry)
        : host::RawVolume(QStringLiteral("/dev/geometry")), size_(size), geometry_(geometry) {}
    int64_t Size() const override { return size_; }
    uint32_t SectorSize() const override { return 512; }
    // Reading fails, so the test below passes only if the facts come from the size, sector size
    // and geometry alone, with no sector read.
    int64_t ReadAt(int64_t, void*, int64_t, int& error) override {
        error = EIO;
        return -1;
    }
    bool IsPresent() override { return true; }
    bool Geometry(host::DriveGeometry& geometry) const override {
        geometry = geometry_;
        // A track without sectors means there is no geometry, which lets one class serve both
        // cases below.
        return geometry_.SectorsPerTrack != 0;
    }

private:
    int64_t size_;
    host::DriveGeometry geometry_;
};

} // namespace

// A cluster is one track of the geometry; the sizes are the whole device's, its last
// partial cylinder included.
TEST(DiskInfo, GeometryGivesTracksAsClustersAndTheWholeSize) {
    struct Case {
        host::DriveGeometry geometry;
        uint32_t sectorsPerCluster, clusterSize;
        int64_t totalClusters;
    };
    // 32,768,000 bytes in whole cylinders plus 1,536. The extra sectors make the device size
    // differ from the cluster count times the cluster size.
    const int64_t size = 1000 * 4 * 16 * 512 + 3 * 512; // 1,000 cylinders and 3 sectors
    // With geometry, a cluster is 16 * 512 = 8192 bytes, and 1000 cylinders of 4 tracks give 4000
    // clusters. Without it, one sector serves as a cluster, which gives 64003 of them.
    for (const Case& c : {Case{{4, 16}, 16, 8192, 4000}, Case{{0, 0}, 1, 512, size / 512}}) {
        GeometryVolume volume(size, c.geometry);
        TXDiskInfoRecord r;
        r.ReadGeometryFrom(volume);
        EXPECT_EQ(r.BytesPerSector, 512u);
        EXPECT_EQ(r.SectorsPerCluster, c.sectorsPerCluster);
        EXPECT_EQ(r.ClusterSize, c.clusterSize);
        EXPECT_EQ(r.TotalClusters, c.totalClusters);
        // The total is the device size, not 4000 * 8192, which would lose the last three sectors.
        EXPECT_EQ(r.TotalBytes, size);
        EXPECT_EQ(r.DiskSize, size);
    }
}

// The folder lies on whatever file system the machine has, so only relations between the facts can
// be checked, not fixed numbers.
TEST(DiskInfo, FolderFactsAreConsistent) {
    QTemporaryDir dir;
    TXDiskInfoRecord r;
    ASSERT_TRUE(r.ReadVolume(dir.path()));
    EXPECT_TRUE(r.Root.endsWith(QLatin1Char('/')));
    EXPECT_GT(r.ClusterSize, 0u);
    EXPECT_GT(r.TotalClusters, 0);
    EXPECT_EQ(r.TotalBytes, r.TotalClusters * r.ClusterSize);
    EXPECT_LE(r.FreeBytes, r.TotalBytes);
    EXPECT_FALSE(r.FileSystemName.isEmpty());
}

namespace {

// Blocks until the program ends, for at most 60 seconds, and returns its standard output only. A
// program that cannot be started gives an empty text.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Takes the first capture as a number. Spaces are removed because mdir groups the digits of the
// free space. No match gives -1, which stays distinct from a 0 that the tool really printed.
int64_t field(const QString& text, const char* pattern) {
    const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(pattern)).match(text);
    return m.hasMatch() ? m.captured(1).remove(QLatin1Char(' ')).toLongLong() : -1;
}

// What mtools reports about an image: the boot sector fields and the free space.
struct MtoolsFacts {
    int64_t sectorSize, clusterSize, totalClusters, freeClusters;
    QString label, serial, type;
};

// Works out the expected facts without the code under test: minfo supplies the boot sector fields
// and mdir the free bytes.
MtoolsFacts mtoolsFacts(const QString& image) {
    const QString info =
        run(QStringLiteral("minfo"), {QStringLiteral("-i"), image, QStringLiteral("::")});
    const QString dir =
        run(QStringLiteral("mdir"), {QStringLiteral("-i"), image, QStringLiteral("::")});
    MtoolsFacts f;
    f.sectorSize = field(info, "sector size: (\\d+) bytes");
    const int64_t clusterSectors = field(info, "cluster size: (\\d+) sectors");
    f.clusterSize = clusterSectors * f.sectorSize;
    // The boot sector has a 16-bit sector count that is 0 when the volume is too large for it; the
    // 32-bit count applies then.
    const int64_t small = field(info, "small size: (\\d+) sectors");
    const int64_t sectors = small > 0 ? small : field(info, "big size: (\\d+) sectors");
    // FAT32 keeps 0 in the 16-bit FAT length and stores the real one elsewhere, which minfo prints
    // as "Big fatlen".
    const int64_t fat16 = field(info, "sectors per fat: (\\d+)");
    const int64_t fatSectors = fat16 > 0 ? fat16 : field(info, "Big fatlen=(\\d+)");
    // Root directory entries take 32 bytes each, rounded up to whole sectors: 512 slots fill 32
    // sectors of 512 bytes. FAT32 has no fixed root directory, so 0 slots give 0 sectors.
    const int64_t rootSectors =
        (field(info, "root directory slots: (\\d+)") * 32 + f.sectorSize - 1) / f.sectorSize;
    // Clusters begin after the reserved sectors, the FAT copies and the root directory. The
    // division drops leftover sectors too few to fill a cluster.
    f.totalClusters = (sectors - field(info, "reserved \\(boot\\) sectors: (\\d+)") -
                       field(info, "fats: (\\d+)") * fatSectors - rootSectors) /
                      clusterSectors;
    f.freeClusters = field(dir, "([\\d ]+) bytes free") / f.clusterSize;
    // The boot sector pads the label with spaces to a fixed width, so they are trimmed before
    // comparing.
    f.label = QRegularExpression(QStringLiteral("disk label=\"([^\"]*)\""))
                  .match(info)
                  .captured(1)
                  .trimmed();
    f.serial =
        QRegularExpression(QStringLiteral("serial number: ([0-9A-F]+)")).match(info).captured(1);
    return f;
}

struct FatCase {
    const char* name;
    const char* fatBits;
    int kilobytes;
    // FAT12 and FAT16 are both expected as "FAT"; only FAT32 has a name of its own.
    const char* expectedName;
};
void PrintTo(const FatCase& c, std::ostream* os) {
    *os << c.name;
}

class FatImageFacts : public ::testing::TestWithParam<FatCase> {
protected:
    // A fresh image with a few files on it, so that the free count is not the whole volume.
    QString makeImage() {
        const QString image = dir.filePath(QStringLiteral("card.img"));
        QProcess mkfs;
        // -C creates the image file with the given number of 1024-byte blocks, -F forces the FAT
        // width, and -n and -i set the label and the hexadecimal serial that the test expects.
        mkfs.start(QStringLiteral("mkfs.fat"),
                   {QStringLiteral("-C"), QStringLiteral("-F"),
                    QString::fromLatin1(GetParam().fatBits), QStringLiteral("-n"),
                    QStringLiteral("CARD"), QStringLiteral("-i"), QStringLiteral("1234ABCD"), image,
                    QString::number(GetParam().kilobytes)});
        mkfs.waitForFinished(60000);
        EXPECT_EQ(mkfs.exitCode(), 0) << mkfs.readAllStandardError().constData();
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(50000, 'j'));
        // The file must be closed before copying, as buffered bytes might not have reached the
        // disk yet.
        f.close();
        // execute waits for each copy to end, so the image is complete when its path is returned.
        for (const char* name : {"::a.jpg", "::b.jpg"})
            QProcess::execute(QStringLiteral("mcopy"),
                              {QStringLiteral("-i"), image, file, QString::fromLatin1(name)});
        return image;
    }
    // Each test gets its own fixture and so its own directory, which is why the fixed file names
    // do not collide. The directory is removed with the fixture, so the image must not be used
    // after that.
    QTemporaryDir dir;
};

} // namespace

TEST_P(FatImageFacts, EqualWhatMkfsAndMtoolsReport) {
    const QString image = makeImage();
    const MtoolsFacts expected = mtoolsFacts(image);
    ASSERT_GT(expected.totalClusters, 0);
    TXDiskInfoRecord r;
    // ReadVolume is given the path of an image file here, and a folder in the test above.
    ASSERT_TRUE(r.ReadVolume(image));
    EXPECT_EQ(r.FileSystemName, QString::fromLatin1(GetParam().expectedName));
    EXPECT_EQ(r.VolumeName, expected.label);
    EXPECT_EQ(r.VolumeName, QStringLiteral("CARD"));
    EXPECT_EQ(r.VolumeSerial, 0x1234ABCDu);
    EXPECT_EQ(expected.serial, QStringLiteral("1234ABCD"));
    EXPECT_EQ(r.BytesPerSector, uint32_t(expected.sectorSize));
    EXPECT_EQ(r.ClusterSize, uint32_t(expected.clusterSize));
    EXPECT_EQ(r.SectorsPerCluster * r.BytesPerSector, r.ClusterSize);
    EXPECT_EQ(r.TotalClusters, expected.totalClusters);
    EXPECT_EQ(r.FreeClusters, expected.freeClusters);
    // Counts the cluster area only, so it is smaller than DiskSize, which also includes the
    // reserved sectors and the FATs.
    EXPECT_EQ(r.TotalBytes, r.TotalClusters * r.ClusterSize);
    EXPECT_EQ(r.FreeBytes, r.FreeClusters * r.ClusterSize);
    // Readers see the whole image, the areas before the first cluster included.
    EXPECT_EQ(r.DiskSize, int64_t(GetParam().kilobytes) * 1024);
}

// The sizes reach both ways of storing the sector count: 20000 KiB is 40,000 sectors of 512 bytes
// and fits 16 bits, while 70000 KiB is 140,000 and does not.
INSTANTIATE_TEST_SUITE_P(Table, FatImageFacts,
                         ::testing::Values(FatCase{"Fat12", "12", 2000, "FAT"},
                                           FatCase{"Fat16", "16", 20000, "FAT"},
                                           FatCase{"Fat32", "32", 70000, "FAT32"}),
                         [](const auto& info) { return std::string(info.param.name); });
