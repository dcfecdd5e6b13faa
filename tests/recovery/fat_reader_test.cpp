// The FAT reader on real images made by mkfs.fat and filled with mtools: the kind, every
// record's name, size, first cluster and date, and cluster chains equal to what mtools
// reports, with the file bytes read back through them.
#include "fat_image.h"
#include "host/file_stream.h"
#include "host/owned.h"
#include "recovery/fat/dir_record.h"
#include "recovery/fat/fat.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace XQV;
using fattest::FatImage;

namespace {

XCore::TXDiskInfoRecord diskInfoOf(int64_t size) {
    XCore::TXDiskInfoRecord info;
    info.DiskSize = size;
    return info;
}

struct Found {
    QByteArray Record; // the 32 bytes
    bool Deleted = false;
};

// Reads the directory tree the way a walker does: the FAT16 root area or the FAT32 root
// chain, then every live folder's chain; records by path of short names.
class TreeReader {
public:
    // fat must be open already and must outlive the reader, which keeps only the pointer. File
    // data is taken from image, so it must hold the same volume that fat was opened on.
    TreeReader(TXFAT* fat, QByteArray image) : fat_(fat), image_(std::move(image)) {}

    QMap<QByteArray, Found> Read() {
        const TXBootSector& b = fat_->BootSector();
        // The FAT16 root is a fixed area that no cluster number reaches, so it is cut straight
        // from the image. The FAT32 root is an ordinary chain.
        if (fat_->KindFacts().RootInCluster)
            readUnit(chainBytes(b.RootCluster()), QByteArray());
        else
            readUnit(image_.mid(qsizetype(b.RootDirOffset()), b.RootDirSize()), QByteArray());
        return found_;
    }

    // Returns the clusters in link order, including the one that ends the chain: if 5 links to 6
    // and 6 is last, the result is 5, 6. A link outside the map stops the walk without being
    // added, and the size test ends a chain that loops. A free first cluster gives just itself.
    std::vector<uint32_t> Chain(uint32_t first) const {
        std::vector<uint32_t> chain;
        const TXClusterArray& map = fat_->Clusters();
        for (uint32_t c = first; map.Contains(c) && chain.size() <= map.Count(); c = map.Next(c)) {
            chain.push_back(c);
            if (map.State(c) != TXClusterState::clNext)
                break;
        }
        return chain;
    }

    QByteArray ChainBytes(uint32_t first, int64_t size) const {
        QByteArray bytes;
        for (uint32_t c : Chain(first))
            bytes += image_.mid(qsizetype(fat_->BootSector().ClusterOffset(c)),
                                fat_->BootSector().ClusterSize());
        // Whole clusters are joined first and the slack after the file is cut here. A size beyond
        // the chain, such as the INT64_MAX from chainBytes, cuts nothing.
        return bytes.left(qsizetype(size));
    }

private:
    QByteArray chainBytes(uint32_t first) const { return ChainBytes(first, INT64_MAX); }

    void readUnit(const QByteArray& unit, const QByteArray& prefix) {
        for (qsizetype at = 0; at + TXDirRecord::Size <= unit.size(); at += TXDirRecord::Size) {
            const QByteArray bytes = unit.mid(at, TXDirRecord::Size);
            const TXDirRecord r(reinterpret_cast<const uint8_t*>(bytes.constData()));
            // A zero first byte ends the directory, so the records after it are not looked at.
            if (r.FirstByte() == 0)
                return;
            // Long-name records, dot entries and empty files are neither. Skipping the dot entries
            // matters, because following them would recurse without end.
            if (!r.IsFileEntry() && !r.IsFolderEntry())
                continue;
            const QByteArray path = prefix + '/' + r.ShortName().toLatin1();
            // The 32 bytes are kept with the entry, as unit does not outlast the walk. A later
            // record with the same path replaces this one.
            found_[path] = Found{bytes, r.IsDeleted()};
            // A deleted folder is listed but not entered, since its clusters may be free or belong
            // to another file by now.
            if (r.IsFolderEntry() && !r.IsDeleted())
                readUnit(chainBytes(r.FirstCluster(fat_->KindFacts().ClusterHighWord)), path);
        }
    }

    TXFAT* fat_;
    QByteArray image_;
    QMap<QByteArray, Found> found_;
};

using host::Owned;

struct FileEntry {
    QString path;     // as given to mtools
    QByteArray found; // the short-name path the reader gives
    int size;
};

const QString kModified = QStringLiteral("2021-03-04 05:06:08");
// Whole days since 1899-12-30 plus the time as a fraction, the form Modified returns. The seconds
// are even because directory records store them in steps of two.
const double kModifiedDays = 44259 + (5 * 3600 + 6 * 60 + 8) / 86400.0;

} // namespace

class FatImageRead : public ::testing::TestWithParam<int> {};

TEST_P(FatImageRead, ListsEveryRecordWithItsChain) {
    const int bits = GetParam();
    FatImage image(bits, bits == 32 ? 40000 : 16384);
    ASSERT_TRUE(image.Ok());
    // FRAG comes first so that it is the file that meets the hole left by GAP. In the expected
    // paths folders end with a dot, as ShortName adds one even without an extension, and the long
    // name appears as its short alias.
    const std::vector<FileEntry> live = {
        {QStringLiteral("/DCIM/100TEST/FRAG.JPG"), "/DCIM./100TEST./FRAG.JPG", 40000},
        {QStringLiteral("/README.TXT"), "/README.TXT", 700},
        {QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"), "/DCIM./100TEST./IMG_0001.JPG", 5000},
        {QStringLiteral("/DCIM/100TEST/A long holiday name.jpg"), "/DCIM./100TEST./ALONGH~1.JPG",
         70000},
        {QStringLiteral("/DEEP/A/B/C/FILE.BIN"), "/DEEP./A./B./C./FILE.BIN", 3000},
    };
    for (const char* dir :
         {"/DCIM", "/DCIM/100TEST", "/DEEP", "/DEEP/A", "/DEEP/A/B", "/DEEP/A/B/C"})
        ASSERT_TRUE(image.MakeDir(QLatin1String(dir)));
    // GAP is deleted before FRAG is written, so FRAG's chain is split around SPACER.
    ASSERT_TRUE(image.Copy(QStringLiteral("/GAP.BIN"), fattest::PatternBytes(6000, 99), kModified));
    ASSERT_TRUE(
        image.Copy(QStringLiteral("/SPACER.BIN"), fattest::PatternBytes(3000, 98), kModified));
    ASSERT_TRUE(image.Delete(QStringLiteral("/GAP.BIN")));
    // The index serves as the seed, so each file has its own content and the checks below can
    // build it again.
    for (size_t i = 0; i < live.size(); ++i)
        ASSERT_TRUE(
            image.Copy(live[i].path, fattest::PatternBytes(live[i].size, int(i)), kModified));
    ASSERT_TRUE(image.Copy(QStringLiteral("/EMPTY.TXT"), QByteArray(), kModified));
    const QByteArray deletedData = fattest::PatternBytes(9000, 77);
    ASSERT_TRUE(image.Copy(QStringLiteral("/DCIM/100TEST/DEL1.JPG"), deletedData, kModified));
    // The chain must be read before the delete, which clears it from the FAT.
    const std::vector<uint32_t> deletedChain =
        image.Chain(QStringLiteral("/DCIM/100TEST/DEL1.JPG"));
    ASSERT_TRUE(image.Delete(QStringLiteral("/DCIM/100TEST/DEL1.JPG")));

    const QByteArray bytes = testing_support::ReadWholeFile(image.Path());
    Owned<host::FileStream> stream(new host::FileStream(image.Path(), host::FileMode::OpenRead));
    Owned<TXFAT> fat(host::Construct<TXFAT>());
    fat->SetBootSector(fattest::BootSectorOf(bytes));
    ASSERT_TRUE(fat->Open(stream.get(), diskInfoOf(stream->Size())));
    EXPECT_EQ(fat->FatKind(), bits == 32 ? TXFatKind::Fat32 : TXFatKind::Fat16);

    TreeReader reader(fat.get(), bytes);
    const QMap<QByteArray, Found> found = reader.Read();
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(live[i].found.constData());
        ASSERT_TRUE(found.contains(live[i].found));
        const TXDirRecord r(
            reinterpret_cast<const uint8_t*>(found[live[i].found].Record.constData()));
        EXPECT_FALSE(r.IsDeleted());
        EXPECT_EQ(r.FileSize(), uint32_t(live[i].size));
        EXPECT_DOUBLE_EQ(r.Modified(), kModifiedDays);
        const uint32_t first = r.FirstCluster(bits == 32);
        EXPECT_EQ(reader.Chain(first), image.Chain(live[i].path));
        EXPECT_EQ(reader.ChainBytes(first, live[i].size),
                  fattest::PatternBytes(live[i].size, int(i)));
    }
    const TXDirRecord frag(
        reinterpret_cast<const uint8_t*>(found["/DCIM./100TEST./FRAG.JPG"].Record.constData()));
    const std::vector<uint32_t> fragChain = reader.Chain(frag.FirstCluster(bits == 32));
    // FAT32 allocation goes on after the last cluster given, so only FAT16 refills the gap.
    if (bits == 16) {
        // An unbroken chain has last - first + 1 clusters: 5, 6, 7 gives 3. A split one such as 2,
        // 3, 7 spans 6 numbers with only 3 clusters.
        EXPECT_NE(fragChain.back() - fragChain.front() + 1, fragChain.size());
    }
    EXPECT_FALSE(found.contains("/EMPTY.TXT")); // empty files are never listed

    ASSERT_TRUE(found.contains("/DCIM./100TEST./!EL1.JPG"));
    const TXDirRecord deleted(
        reinterpret_cast<const uint8_t*>(found["/DCIM./100TEST./!EL1.JPG"].Record.constData()));
    EXPECT_TRUE(deleted.IsDeleted());
    EXPECT_EQ(deleted.FileSize(), 9000u);
    ASSERT_FALSE(deletedChain.empty());
    const uint32_t first = deleted.FirstCluster(bits == 32);
    EXPECT_EQ(first, deletedChain.front());
    // The deleted record keeps its first cluster, but the FAT entry is free and leads nowhere. The
    // data is therefore read below as one run from that cluster, which relies on the file having
    // been stored in one piece.
    EXPECT_EQ(fat->Clusters().State(first), TXClusterState::clAvailable);
    const int64_t at = fat->BootSector().ClusterOffset(first);
    EXPECT_EQ(bytes.mid(qsizetype(at), 9000),
              deletedData); // freshly freed clusters still hold the data
}

INSTANTIATE_TEST_SUITE_P(Kinds, FatImageRead, ::testing::Values(16, 32),
                         [](const auto& info) { return "Fat" + std::to_string(info.param); });

// Kind names FAT12 from the boot sector, yet Open refuses it and leaves the map empty. This plain
// TEST can share the suite name because the parameterised suite runs as Kinds/FatImageRead.
TEST(FatImageRead, Fat12IsRecognisedButNotRead) {
    FatImage image(12, 1440);
    ASSERT_TRUE(image.Ok());
    const QByteArray bytes = testing_support::ReadWholeFile(image.Path());
    EXPECT_EQ(fattest::BootSectorOf(bytes).Kind(), TXFatKind::Fat12);
    Owned<host::FileStream> stream(new host::FileStream(image.Path(), host::FileMode::OpenRead));
    Owned<TXFAT> fat(host::Construct<TXFAT>());
    fat->SetBootSector(fattest::BootSectorOf(bytes));
    EXPECT_FALSE(fat->Open(stream.get(), diskInfoOf(stream->Size())));
    EXPECT_EQ(fat->Clusters().Count(), 0u);
}
