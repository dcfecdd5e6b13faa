// The FAT walk on images made by mkfs.fat and mtools: listed, deleted and fragmented files
// come with exactly the extents that hold their bytes, lost folders of a re-formatted
// card give back their files, and damaged directories end their own walk only.
#include "core/errors/thread_errors.h"
#include "core/volume/buf_stream.h"
#include "core/workers/worker.h"
#include "fat_image.h"
#include "fixtures/jpeg_writer.h"
#include "host/owned.h"
#include "recovery/fat/dir_record.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_io.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <new>

using namespace XQV;
using fattest::FatImage;
using fattest::ImageEdit;
using fattest::PatternBytes;
using fattest::record;

namespace {

using host::Owned;

// The copies made in this file are given this time; Found has no field for it, so no test compares
// it.
const QString kModified = QStringLiteral("2021-03-04 05:06:08");

// Values copied out of the item while the notification runs, so that a test can compare them after
// the walk has ended without holding the item.
struct Found {
    QString Name;
    QString Extension;
    XCore::TXBlocks Blocks;
    TXQVFileStatusSet Status;
    int32_t Width = 0, Height = 0;
};

class Collector : public XCore::TXObject {
    X_OBJECT(Collector, XCore::TXObject)
public:
    std::vector<Found> Files;
    // Runs after the new file has been pushed to Files, so a hook that looks at Files already sees
    // it. It may stay empty.
    std::function<void()> OnFound;
    void Receive(XCore::IXNotification* n) {
        if (auto* a = XCore::AspectOf<TXQVFoundFileAspect>(n)) {
            const TXQVFileItem* item = a->Item;
            // The values are matched to the fields of Found by position, so a field added or moved
            // there has to be added or moved here too.
            Files.push_back({item->Name, item->Extension, item->Blocks(), item->Status, item->Width,
                             item->Height});
            if (OnFound)
                OnFound();
        }
    }
    XCore::TXNotifyEvent Callback() { return XCore::TXNotifyEvent(this, &Collector::Receive); }

protected:
    Collector() = default;
};
X_DEFINE_CLASS(Collector)

using testing_support::ReadWholeFile;

// ASSERT_TRUE returns from this helper alone: a failed write is reported, but the calling test
// goes on.
void writeFile(const QString& path, const QByteArray& data) {
    ASSERT_TRUE(testing_support::WriteWholeFile(path, data));
}

// The bytes of a list of extents in an image.
QByteArray bytesOf(const QByteArray& image, const XCore::TXBlocks& blocks) {
    QByteArray bytes;
    // The extents are joined in list order and not sorted, so a fragmented file comes out in file
    // order. mid cuts at the end of the image, so an extent that runs past it gives fewer bytes
    // and the comparison with the file's data fails.
    for (const XCore::TXBlock& b : blocks)
        bytes += image.mid(qsizetype(b.Start), qsizetype(b.Count));
    return bytes;
}

// The extents of Size bytes held by a cluster chain.
XCore::TXBlocks extentsOf(const TXBootSector& boot, const std::vector<uint32_t>& chain,
                          int64_t size) {
    XCore::TXBlocks blocks;
    for (uint32_t c : chain) {
        // Clusters count whole except the last, which is cut to what is left: with clusters of
        // 2048 bytes and a size of 5000 the counts are 2048, 2048 and 904. The chain must be just
        // as long as the size needs, since one cluster more would add a count of zero or less.
        blocks.Add(boot.ClusterOffset(c), std::min<int64_t>(boot.ClusterSize(), size));
        size -= boot.ClusterSize();
    }
    return blocks;
}

// Compares the span between both ends with the number of clusters: 5, 6, 7 spans 3 and holds 3,
// while 5, 6, 9 spans 5 and holds 3. A last cluster below the first wraps round to a huge unsigned
// span and does not match either. An empty chain gives false.
bool contiguous(const std::vector<uint32_t>& chain) {
    return !chain.empty() && chain.back() - chain.front() + 1 == chain.size();
}

// Opens an image as a source, walks it and collects what is announced.
class Walk {
public:
    Walk()
        : source(host::Construct<TXFileDiskIO>()), disk(host::Construct<TXQVFATDisk>()),
          worker(host::Construct<XCore::TXWorker>(nullptr, uint8_t(0))),
          collector(host::Construct<Collector>()) {
        // Files are announced through the worker that is handed to the walk, so the collector has
        // to be observing it before Run is called.
        worker->AddObserver(TXQVFoundFileAspect::StaticClass(), collector->Callback());
    }
    bool Open(const QString& path) {
        // The disk is opened only when the source was, and false stands for a failure of either
        // step.
        return source->Open(path, TXStreamIO::FlagRead) && disk->Open(source.get());
    }
    void Run(bool lostFolders = true) {
        // WalkTree is handed claimed to fill and LostFolders is not, so what a test reads from
        // claimed afterwards belongs to the directory tree.
        disk->WalkTree(claimed, worker.get());
        if (lostFolders)
            disk->LostFolders(worker.get());
    }
    // Compares the bare name without its folder, so a test that expects one hit needs names that
    // are unique over the whole image. A file announced twice comes back twice, which the size
    // checks rely on.
    std::vector<Found> Named(const QString& name) const {
        std::vector<Found> found;
        for (const Found& f : collector->Files)
            if (f.Name == name)
                found.push_back(f);
        return found;
    }
    // The clusters read as units with the given flag.
    std::vector<int32_t> UnitsWith(uint8_t flag) {
        std::vector<int32_t> units;
        // Keeps the order of DirClusters, so a comparison with a fixed list checks order and
        // duplicates as well as membership. The flag is tested as a bit, so a unit that carries
        // other flags too still counts.
        for (int i = 0; i < disk->DirClusters().Count(); ++i)
            if (disk->DirClusters().Items(i)->ClusterFlags & flag)
                units.push_back(disk->DirClusters().Items(i)->Cluster);
        return units;
    }

    // Members are destroyed in reverse order, so the disk goes before the source it was opened on.
    Owned<TXFileDiskIO> source;
    Owned<TXQVFATDisk> disk;
    Owned<XCore::TXWorker> worker;
    Owned<Collector> collector;
    XCore::TXBlocks claimed;
};

// Runs Body on a thread of its own and fails the test when it has not ended in time:
// a walk that loops must not hang the whole test run.
void within(std::chrono::seconds limit, const std::function<void()>& body) {
    // The future of std::async waits in its destructor until the thread has ended. Leaving this
    // function in the normal way would therefore hang on a looping body, which is why the timeout
    // below ends the whole process.
    auto done = std::async(std::launch::async, body);
    if (done.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "the walk did not end";
        std::_Exit(1);
    }
    // Hands on an exception thrown by the body, which would otherwise be lost with the future.
    done.get();
}

// One file of an image with what the walk has to report for it. Chain is filled from the image
// while the file still exists, because deleting a file frees its chain in the FAT.
struct FileCase {
    QString Path; // as given to mtools
    int Size;
    bool Deleted;
    QByteArray Data = {};
    std::vector<uint32_t> Chain = {};
    QString FoundName() const {
        // Deleting overwrites the first byte of the name in the directory record, so that letter
        // is lost and the walk puts an exclamation mark there: /DCIM/GONE1.BIN is found as
        // !ONE1.BIN. A path without a slash is taken whole, as lastIndexOf then gives -1.
        QString name = Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
        if (Deleted)
            name[0] = QLatin1Char('!');
        return name;
    }
};

} // namespace

// The parameter is the FAT width in bits. The plain TEST cases that share this suite name do not
// use the class and take no parameter.
class FatWalk : public ::testing::TestWithParam<int> {};

TEST_P(FatWalk, FindsListedDeletedAndFragmentedFilesWithTheirExactExtents) {
    const int bits = GetParam();
    FatImage image(bits, bits == 32 ? 40000 : 16384);
    ASSERT_TRUE(image.Ok());
    // File sizes below are set in clusters, so the cluster size is read from the image that was
    // made and not assumed.
    const int cs = int(fattest::BootSectorOf(ReadWholeFile(image.Path())).ClusterSize());
    for (const char* dir : {"/DCIM", "/DCIM/SUB", "/MUSIC", "/TMP"})
        ASSERT_TRUE(image.MakeDir(QLatin1String(dir)));
    // Two holes with kept files behind them; filling the rest of the volume and freeing it
    // again makes the next files start in the holes and go on behind the kept files.
    ASSERT_TRUE(image.Copy(QStringLiteral("/TMP/HOLE1.BIN"), PatternBytes(3 * cs, 90), kModified));
    std::vector<FileCase> files = {{QStringLiteral("/DCIM/KEEP1.TXT"), cs + 100, false}};
    files[0].Data = PatternBytes(files[0].Size, 0);
    ASSERT_TRUE(image.Copy(files[0].Path, files[0].Data, kModified));
    ASSERT_TRUE(image.Copy(QStringLiteral("/TMP/HOLE2.BIN"), PatternBytes(3 * cs, 91), kModified));
    files.push_back({QStringLiteral("/DCIM/KEEP2.TXT"), cs, false});
    files[1].Data = PatternBytes(cs, 1);
    ASSERT_TRUE(image.Copy(files[1].Path, files[1].Data, kModified));
    // Measured while both hole files still hold their clusters, so the filler takes the space
    // outside the holes. If the holes were freed first, the filler would go into them as well.
    const int64_t free = image.FreeBytes();
    ASSERT_GT(free, 0);
    ASSERT_TRUE(image.Copy(QStringLiteral("/TMP/FILL.BIN"), QByteArray(free, '\0'), kModified));
    for (const char* gone : {"/TMP/FILL.BIN", "/TMP/HOLE1.BIN", "/TMP/HOLE2.BIN"})
        ASSERT_TRUE(image.Delete(QLatin1String(gone)));

    // Each path comes with its size and whether it is deleted later. Both FRAG files need four
    // clusters, one more than a hole of three holds, so neither fits into a single hole.
    const std::vector<std::pair<const char*, std::pair<int, bool>>> later = {
        {"/DCIM/SUB/FRAG1.BIN", {3 * cs + 10, false}},
        {"/DCIM/SUB/FRAG2.BIN", {3 * cs + 300, true}},
        {"/ROOT.TXT", {700, false}},
        {"/DCIM/A.BIN", {5000, false}},
        {"/MUSIC/SONG.BIN", {9000, false}},
        {"/DCIM/SUB/B.TXT", {2000, false}},
        {"/DCIM/GONE1.BIN", {7000, true}},
        {"/MUSIC/GONE2.TXT", {3000, true}},
        {"/GONE3.BIN", {1500, true}},
    };
    for (const auto& [path, sizeAndSeed] : later) {
        // The second value of the pair goes into Deleted, not into the pattern. The seed is the
        // number of files so far, 2 for FRAG1.BIN, so each file gets a seed of its own.
        FileCase f{QLatin1String(path), sizeAndSeed.first, sizeAndSeed.second,
                   PatternBytes(sizeAndSeed.first, int(files.size()))};
        ASSERT_TRUE(image.Copy(f.Path, f.Data, kModified));
        files.push_back(f);
    }
    // Chains are read after the last copy and before the first deletion. Deleting inside the copy
    // loop would free clusters that a later copy could take, and the deleted file's bytes would be
    // gone.
    for (FileCase& f : files)
        f.Chain = image.Chain(f.Path);
    for (const FileCase& f : files) {
        if (f.Deleted) {
            ASSERT_TRUE(image.Delete(f.Path));
        }
    }
    // The fixture does what it is meant to: both fragmented files are split.
    ASSERT_FALSE(contiguous(files[2].Chain));
    // Indexes 2 and 3 are FRAG1.BIN and FRAG2.BIN, added right after the two kept files. FRAG2.BIN
    // is deleted, so the walk has to find its split extents without a chain in the FAT.
    ASSERT_FALSE(contiguous(files[3].Chain));

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    // Read after the deletions, so these are the same bytes the walk has seen.
    const QByteArray bytes = ReadWholeFile(image.Path());
    const TXBootSector boot = fattest::BootSectorOf(bytes);
    XCore::TXBlocks listedClusters;
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.Path.toStdString());
        const std::vector<Found> found = walk.Named(f.FoundName());
        // One hit exactly: a file that is missed and a file that is announced twice both fail
        // here, and found[0] below needs the element.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].Blocks.Equals(extentsOf(boot, f.Chain, f.Size)));
        EXPECT_EQ(bytesOf(bytes, found[0].Blocks), f.Data);
        EXPECT_TRUE(found[0].Status.Contains(f.Deleted ? TXQVFileStatusValue::qvDeletedEntry
                                                       : TXQVFileStatusValue::qvEntry));
        EXPECT_EQ(found[0].Extension, f.Path.mid(f.Path.lastIndexOf(QLatin1Char('.'))));
        if (!f.Deleted)
            for (uint32_t c : f.Chain)
                listedClusters.Add(boot.ClusterOffset(c), boot.ClusterSize());
    }
    // The free space freed with the filler still holds a deleted file's bytes, which the
    // filler's own record claims too; nothing else is announced.
    for (const Found& f : walk.collector->Files) {
        // Compares with the names as found, so FILL.BIN may turn up as !ILL.BIN. The hole files
        // would be !OLE1.BIN and !OLE2.BIN, which are not accepted: their clusters have gone to
        // other files.
        const bool known = std::any_of(files.begin(), files.end(),
                                       [&](const FileCase& c) { return c.FoundName() == f.Name; });
        EXPECT_TRUE(known || f.Name == QLatin1String("!ILL.BIN")) << f.Name.toStdString();
    }
    // Listed files claim their clusters whole, slack included; deleted ones claim nothing.
    walk.claimed.Normalize();
    // One list was filled in the order of the walk and the other in the order of files, so both
    // are normalized before they are compared.
    listedClusters.Normalize();
    EXPECT_TRUE(walk.claimed.Equals(listedClusters));
}

// The name function makes the cases readable in the test output, ending in /Fat16 and /Fat32
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, FatWalk, ::testing::Values(16, 32),
                         [](const auto& info) { return "Fat" + std::to_string(info.param); });

TEST(FatWalk, LostFoldersOfAReformattedCardGiveBackTheirFiles) {
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    for (const char* dir : {"/TRIP", "/TRIP/DAY1", "/TRIP/DAY2"})
        ASSERT_TRUE(image.MakeDir(QLatin1String(dir)));
    fixtures::JpegOptions jpeg;
    jpeg.Width = 160;
    jpeg.Height = 120;
    std::vector<FileCase> files = {
        {QStringLiteral("/TRIP/DAY1/P1.BIN"), 5000, false, PatternBytes(5000, 1)},
        {QStringLiteral("/TRIP/DAY1/NOTE.TXT"), 300, false, PatternBytes(300, 2)},
        {QStringLiteral("/TRIP/DAY2/CLIP.BIN"), 12000, false, PatternBytes(12000, 3)},
        {QStringLiteral("/TRIP/DAY2/PHOTO.JPG"), 0, false, fixtures::JpegFile(jpeg)},
    };
    // The JPEG is built inside the table, where its length is not known yet, so the size is set
    // here, before the copy and the expected extents need it.
    files[3].Size = int(files[3].Data.size());
    for (FileCase& f : files) {
        ASSERT_TRUE(image.Copy(f.Path, f.Data, kModified));
        f.Chain = image.Chain(f.Path);
    }
    // First clusters of the folders, noted now because the new FAT no longer knows them. They
    // stand in the order in which the folders were made, and the comparison with the lost units
    // depends on that order.
    const std::vector<uint32_t> folders = {image.Chain(QStringLiteral("/TRIP")).front(),
                                           image.Chain(QStringLiteral("/TRIP/DAY1")).front(),
                                           image.Chain(QStringLiteral("/TRIP/DAY2")).front()};
    ASSERT_TRUE(image.Reformat(16));

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    // Unit number 1 stands for the fixed root area of FAT16. It cannot clash with a real cluster,
    // as data clusters are numbered from 2.
    EXPECT_EQ(walk.UnitsWith(dcFromRoot), std::vector<int32_t>{1}); // the new, empty root
    const std::vector<int32_t> lost = walk.UnitsWith(dcLostFolder);
    EXPECT_EQ(lost, std::vector<int32_t>(folders.begin(), folders.end()));
    const QByteArray bytes = ReadWholeFile(image.Path());
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.Path.toStdString());
        const std::vector<Found> found = walk.Named(f.FoundName());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(
            found[0].Blocks.Equals(extentsOf(fattest::BootSectorOf(bytes), f.Chain, f.Size)));
        EXPECT_EQ(bytesOf(bytes, found[0].Blocks), f.Data);
        // None of these files was deleted, but a record met in a lost folder is reported as a
        // deleted entry.
        EXPECT_TRUE(found[0].Status.Contains(TXQVFileStatusValue::qvDeletedEntry));
    }
    EXPECT_EQ(walk.collector->Files.size(), files.size());
    // front() is valid here: the loop has already left the test if a name did not have exactly one
    // hit.
    const Found photo = walk.Named(QStringLiteral("PHOTO.JPG")).front();
    EXPECT_EQ(photo.Width, 160);
    EXPECT_EQ(photo.Height, 120);
    EXPECT_TRUE(photo.Status.Contains(TXQVFileStatusValue::qvThnValidated));
    // Files from lost folders claim nothing, and the new root lists no file that could.
    EXPECT_TRUE(walk.claimed.IsEmpty());
}

// Small FAT16 volumes edited by hand for the cases mtools never makes.
class FatWalkEdits : public ::testing::Test {
protected:
    // The image member is built before SetUp and anew for each test, so one test's edits do not
    // reach the next. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(image.Ok());
        ASSERT_TRUE(image.MakeDir(QStringLiteral("/DIR")));
    }
    FatImage image{16, 16384};
};

TEST_F(FatWalkEdits, AListedFileWhoseChainIsShorterThanItsSizeIsNotAnnounced) {
    ASSERT_TRUE(image.Copy(QStringLiteral("/DIR/SHORT.BIN"), PatternBytes(5000, 1), kModified));
    ASSERT_TRUE(image.Copy(QStringLiteral("/DIR/LOOP.BIN"), PatternBytes(5000, 2), kModified));
    ASSERT_TRUE(image.Copy(QStringLiteral("/DIR/WHOLE.BIN"), PatternBytes(5000, 3), kModified));
    const std::vector<uint32_t> shortChain = image.Chain(QStringLiteral("/DIR/SHORT.BIN"));
    const std::vector<uint32_t> loopChain = image.Chain(QStringLiteral("/DIR/LOOP.BIN"));
    ImageEdit edit(image.Path());
    // 0xFFFF is an end mark of FAT16. The record still says 5000 bytes, but the chain now holds a
    // single cluster.
    edit.SetFat(shortChain[0], 0xFFFF);      // ends after its first cluster
    // Following this chain would never reach an end mark, which is why the walk runs under a time
    // limit.
    edit.SetFat(loopChain[1], loopChain[0]); // its second cluster leads back to its first
    ASSERT_TRUE(edit.Save());

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    within(std::chrono::seconds(30), [&] { walk.Run(); });
    EXPECT_TRUE(walk.Named(QStringLiteral("SHORT.BIN")).empty());
    EXPECT_TRUE(walk.Named(QStringLiteral("LOOP.BIN")).empty());
    // The undamaged file in the same folder shows that a bad chain costs its own file and not the
    // rest of the directory.
    EXPECT_EQ(walk.Named(QStringLiteral("WHOLE.BIN")).size(), 1u);
}

// A long-name record is known by its attribute: a stray cluster number in it does not end
// the directory, so the folders after it are still walked.
TEST_F(FatWalkEdits, ALongNameRecordWithAClusterKeepsTheTree) {
    ASSERT_TRUE(image.MakeDir(QStringLiteral("/A long folder name")));
    ASSERT_TRUE(image.Copy(QStringLiteral("/A long folder name/INSIDE.JPG"), PatternBytes(3000, 1),
                           kModified));
    ImageEdit edit(image.Path());
    qsizetype longName = -1;
    // Records are 32 bytes long and byte 11 is the attribute. The loop has no other end than a
    // hit, so it depends on the long folder name made above, which puts such a record into the
    // root.
    for (qsizetype at = qsizetype(edit.Boot.RootDirOffset()); longName < 0; at += 32)
        if (uint8_t(edit.Bytes[at + 11]) == faLongName)
            longName = at;
    // Bytes 26 and 27 hold the low half of the first cluster, low byte first, so the record now
    // names cluster 0x1234. A regular long-name record has zero there.
    edit.Bytes[longName + 26] = char(0x34);
    edit.Bytes[longName + 27] = char(0x12);
    ASSERT_TRUE(edit.Save());

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    // The file holds pattern bytes and no JPEG, yet it is announced: a listed file does not have
    // to match its extension, unlike the deleted FAKE.JPG in the table further down.
    EXPECT_EQ(walk.Named(QStringLiteral("INSIDE.JPG")).size(), 1u);
}

TEST_F(FatWalkEdits, AFreeClusterIsALostFolderOnlyWhenItHoldsRecords) {
    ASSERT_TRUE(image.Copy(QStringLiteral("/DIR/LIVE.BIN"), PatternBytes(3000, 1), kModified));
    ImageEdit edit(image.Path());
    const uint32_t live = image.Chain(QStringLiteral("/DIR/LIVE.BIN")).back();
    const uint32_t zeros = edit.FreeCluster(live);
    const uint32_t folder = edit.FreeCluster(zeros);
    const uint32_t data = edit.FreeCluster(folder);
    // The contents of the three clusters are written but their FAT entries are left alone, so all
    // three still count as free when the walk looks for lost folders.
    edit.SetCluster(zeros, QByteArray());
    // A name in a record is 8 characters and 3 more for the extension, padded with blanks and
    // without a dot, so this one is found as LOST.TXT.
    edit.SetCluster(folder, record("LOST    TXT", faArchive, data, 100));
    const QByteArray text = PatternBytes(100, 7);
    edit.SetCluster(data, text);
    ASSERT_TRUE(edit.Save());

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    // The zeroed cluster and the one with the text must not show up here; the folder is known by
    // its record alone, as no directory lists it.
    EXPECT_EQ(walk.UnitsWith(dcLostFolder), std::vector<int32_t>{int32_t(folder)});
    const std::vector<Found> found = walk.Named(QStringLiteral("LOST.TXT"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(bytesOf(edit.Bytes, found[0].Blocks), text);
    EXPECT_TRUE(found[0].Status.Contains(TXQVFileStatusValue::qvDeletedEntry));
}

struct DeletedCase {
    const char* name;
    QString path;
    QByteArray data;
    bool announced;
};
// Lets the test framework print a failing case by its name instead of dumping the bytes of the
// structure.
void PrintTo(const DeletedCase& c, std::ostream* os) {
    *os << c.name;
}

class DeletedContent : public ::testing::TestWithParam<DeletedCase> {};

TEST_P(DeletedContent, DecidesWhetherADeletedFileIsAnnounced) {
    const DeletedCase& c = GetParam();
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    ASSERT_TRUE(image.Copy(c.path, c.data, kModified));
    // Has to come before the deletion, which clears the chain from the FAT.
    const std::vector<uint32_t> chain = image.Chain(c.path);
    ASSERT_TRUE(image.Delete(c.path));

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    // Drops the slash and the first letter, so /NOTE.TXT becomes !OTE.TXT. This works for files in
    // the root folder, where the paths of the table lie.
    const QString name = QLatin1Char('!') + c.path.mid(2);
    ASSERT_EQ(walk.Named(name).size(), c.announced ? 1u : 0u);
    if (c.announced) {
        const Found found = walk.Named(name).front();
        EXPECT_TRUE(found.Blocks.Equals(
            extentsOf(fattest::BootSectorOf(ReadWholeFile(image.Path())), chain, c.data.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeletedContent,
    ::testing::Values(
        DeletedCase{"TextWithContent", QStringLiteral("/NOTE.TXT"), PatternBytes(3000, 1), true},
        DeletedCase{"Zeros", QStringLiteral("/ZERO.BIN"), QByteArray(5000, '\0'), false},
        DeletedCase{"Ones", QStringLiteral("/ONES.BIN"), QByteArray(5000, '\xFF'), false},
        DeletedCase{"ZerosThenData", QStringLiteral("/LATE.BIN"),
                    QByteArray(4096, '\0') + PatternBytes(100, 2), false},
        DeletedCase{"JpegWithoutItsHeader", QStringLiteral("/FAKE.JPG"), PatternBytes(9000, 3),
                    false},
        DeletedCase{"Jpeg", QStringLiteral("/REAL.JPG"), fixtures::JpegFile({}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FatWalk, DirectoryLoopsAndClustersOutsideTheVolumeEndOnlyTheirOwnWalk) {
    FatImage image(32, 40000);
    ASSERT_TRUE(image.Ok());
    for (const char* dir : {"/A", "/A/B", "/A/B/C", "/D"})
        ASSERT_TRUE(image.MakeDir(QLatin1String(dir)));
    const std::vector<QString> names = {QStringLiteral("/A/F1.BIN"), QStringLiteral("/A/B/F2.BIN"),
                                        QStringLiteral("/A/B/C/F3.BIN"),
                                        QStringLiteral("/D/F4.BIN")};
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(image.Copy(names[i], PatternBytes(3000, int(i)), kModified));
    const uint32_t a = image.Chain(QStringLiteral("/A")).front();
    const uint32_t b = image.Chain(QStringLiteral("/A/B")).front();
    const uint32_t c = image.Chain(QStringLiteral("/A/B/C")).front();
    const uint32_t d = image.Chain(QStringLiteral("/D")).front();
    ImageEdit edit(image.Path());
    // B lists its grandparent again and a folder far past the end of the volume.
    QByteArray bUnit = edit.Cluster(b);
    int freeSlot = 0;
    // Looks for the first all-zero record, where the listing ends, with room for two records. In a
    // full cluster the loop stops with less than 64 bytes left, and the check below ends the test
    // before anything is written past the end.
    while (freeSlot + 64 <= bUnit.size() && bUnit.mid(freeSlot, 32) != QByteArray(32, '\0'))
        freeSlot += 32;
    ASSERT_LE(freeSlot + 64, bUnit.size());
    // Points at A, the folder that lists B, so a walk without a memory of visited clusters would
    // go round between the two.
    bUnit.replace(freeSlot, 32, record("LOOP       ", faDirectory, a, 0));
    bUnit.replace(freeSlot + 32, 32, record("OUT        ", faDirectory, 0x0FFFFFF0, 0));
    edit.SetCluster(b, bUnit);
    edit.SetFat(c, c);          // C's chain leads back to itself
    // This value lies below the end marks, which start at 0x0FFFFFF8, so it reads as a link to a
    // cluster and not as the end of the chain.
    edit.SetFat(d, 0x0FFFFF00); // D's chain goes on outside the map
    ASSERT_TRUE(edit.Save());

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    within(std::chrono::seconds(60), [&] { walk.Run(); });
    // One hit per file shows that the folders in the loop were read once, and that files in front
    // of the damage were not lost with it.
    for (const QString& name : names)
        EXPECT_EQ(walk.Named(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1)).size(), 1u)
            << name.toStdString();
    std::vector<int32_t> units = walk.UnitsWith(dcFromRoot);
    // Cluster 2 is the root. A and C appear once in spite of the loops, and the OUT folder adds no
    // unit.
    EXPECT_EQ(units, (std::vector<int32_t>{2, int32_t(a), int32_t(b), int32_t(c), int32_t(d)}));
}

TEST(FatWalk, Fat32RootStartsAtTheBootSectorsRootCluster) {
    FatImage image(32, 40000);
    ASSERT_TRUE(image.Ok());
    ASSERT_TRUE(image.MakeDir(QStringLiteral("/SUB")));
    ASSERT_TRUE(image.Copy(QStringLiteral("/TOP.BIN"), PatternBytes(3000, 1), kModified));
    ASSERT_TRUE(image.Copy(QStringLiteral("/SUB/IN.BIN"), PatternBytes(3000, 2), kModified));
    const int32_t sub = int32_t(image.Chain(QStringLiteral("/SUB")).front());
    ImageEdit edit(image.Path());
    // The root moves to a free cluster; cluster 2 is freed and wiped.
    const uint32_t root = edit.FreeCluster(100);
    // The copy has to be made before cluster 2 is wiped, or the moved root would be empty.
    edit.SetCluster(root, edit.Cluster(2));
    edit.SetFat(root, 0x0FFFFFFF);
    edit.SetCluster(2, QByteArray());
    edit.SetFat(2, 0);
    // Bytes 44 to 47 of a FAT32 boot sector hold the root's first cluster, low byte first: a root
    // at 300 is stored as 0x2C, 0x01, 0, 0.
    for (int i = 0; i < 4; ++i)
        edit.Bytes[44 + i] = char(root >> (8 * i));
    ASSERT_TRUE(edit.Save());

    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    EXPECT_EQ(walk.Named(QStringLiteral("TOP.BIN")).size(), 1u);
    EXPECT_EQ(walk.Named(QStringLiteral("IN.BIN")).size(), 1u);
    // Cluster 2 must be missing: a walk that took it for the root by habit would read the wiped
    // cluster and find neither file.
    EXPECT_EQ(walk.UnitsWith(dcFromRoot), (std::vector<int32_t>{sub, int32_t(root)}));
}

TEST(FatWalk, TheFat16RootAreaIsReadAsOneUnit) {
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    // More records than one sector of the root area holds.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(image.Copy(QStringLiteral("/F%1.BIN").arg(i), PatternBytes(600, i), kModified));
    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    walk.Run();
    EXPECT_EQ(walk.collector->Files.size(), 20u);
    // Twenty records of 32 bytes take 640 bytes, more than a 512-byte sector, and still have to
    // come as a single unit.
    ASSERT_EQ(walk.disk->DirClusters().Count(), 1);
    EXPECT_EQ(walk.disk->DirClusters().Items(0)->Cluster, 1);
    EXPECT_EQ(walk.disk->DirClusters().Items(0)->Entries.Count(), 20);
}

TEST(FatWalk, OpenReadsOnlyFatVolumesAndLeavesNoErrorBehind) {
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    const QByteArray bytes = ReadWholeFile(image.Path());
    QTemporaryDir dir;
    // The file name is made from the length of the data, so images that must not overwrite each
    // other need different lengths.
    const auto open = [&](const QByteArray& data, bool expected) {
        const QString path = dir.filePath(QStringLiteral("v%1.img").arg(data.size()));
        writeFile(path, data);
        Walk walk;
        // The error code is kept per thread, so it is cleared first; what is read after the open
        // then comes from this open.
        XCore::ClearThreadError();
        EXPECT_EQ(walk.Open(path), expected);
        EXPECT_EQ(walk.disk->IsValid(), expected);
        EXPECT_EQ(XCore::GetThreadErrorCode(), 0);
        return walk.source->DiskInfo();
    };
    open(bytes, true);
    XCore::TXDiskInfoRecord ntfs;
    ntfs.FileSystemName = QStringLiteral("NTFS");
    // The FAT bytes are unchanged. The disk facts appended behind them name another file system,
    // and that alone has to make the open fail.
    open(bytes + ntfs.SaveToText(), false);
    // A FAT16 type text over a geometry that does not hold.
    QByteArray broken = bytes;
    // FAT allows powers of two here, so 3 cannot be right.
    broken[13] = 3; // sectors per cluster
    // The extra byte gives this image a length, and so a file name, other than that of the first
    // one.
    const XCore::TXDiskInfoRecord facts = open(broken + QByteArray(1, '\0'), false);
    EXPECT_EQ(facts.BytesPerSector, 512u);
    // 3 sectors of 512 bytes: the facts are still reported for a volume that is refused.
    EXPECT_EQ(facts.ClusterSize, 1536u);
}

namespace {

// A volume held in memory whose windows past the boot sector fail for a reason that is no
// read error of the medium (memory running out while the FAT is read).
class FailingWindows : public XCore::TXCustomBufStream {
    X_OBJECT(FailingWindows, XCore::TXCustomBufStream)
public:
    FailingWindows(host::Stream* inner) : XCore::TXCustomBufStream(inner, true, 512) {}

protected:
    void FillBuffer() override {
        // Reads that start inside the first 512 bytes are served, so the boot sector is accepted
        // and the failure comes later.
        if (Position() >= 512)
            throw std::bad_alloc();
        XCore::TXCustomBufStream::FillBuffer();
    }
};
X_DEFINE_CLASS(FailingWindows)

class FailingVolume : public TXCustomDiskIO {
    X_OBJECT(FailingVolume, TXCustomDiskIO)
public:
    // Has to be set before Open, as DoOpen builds the stream from it.
    QByteArray Bytes;

protected:
    void DoOpen() override {
        SetStream(host::Construct<FailingWindows>(host::Construct<host::MemoryStream>(Bytes)));
        // The size is given here because there is no device or file to ask for it; the path passed
        // to Open is not used.
        MutableDiskInfo().DiskSize = Bytes.size();
    }
};
X_DEFINE_CLASS(FailingVolume)

} // namespace

// A FAT that cannot be read is no FAT to walk: the volume is then carved whole, and the
// scan is not failed for it.
TEST(FatWalk, AFatThatCannotBeReadIsNotWalkedAndFailsNothing) {
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    Owned<FailingVolume> volume(host::Construct<FailingVolume>());
    volume->Bytes = ReadWholeFile(image.Path());
    ASSERT_TRUE(volume->Open(QStringLiteral("memory"), TXStreamIO::FlagRead));
    Owned<TXQVFATDisk> disk(host::Construct<TXQVFATDisk>());
    XCore::ClearThreadError();
    // The bad_alloc must not leave Open: it has to come back as false, with no thread error left
    // for the caller.
    EXPECT_FALSE(disk->Open(volume.get()));
    EXPECT_FALSE(disk->IsValid());
    EXPECT_EQ(XCore::GetThreadErrorCode(), 0);
}

TEST(FatWalk, ATerminatedWorkerStopsTheWalk) {
    FatImage image(16, 16384);
    ASSERT_TRUE(image.Ok());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(image.Copy(QStringLiteral("/F%1.BIN").arg(i), PatternBytes(600, i), kModified));
    ASSERT_TRUE(image.Delete(QStringLiteral("/F4.BIN")));
    Walk walk;
    ASSERT_TRUE(walk.Open(image.Path()));
    // Runs inside the announcement of the first file, so the worker is terminated in the middle of
    // the walk.
    walk.collector->OnFound = [&] { walk.worker->Terminate(XCore::TXErrorData::CreateCode(1)); };
    walk.Run();
    // Four more files, one of them deleted, were still to come. The search for lost folders then
    // runs with the terminated worker and must add nothing either.
    EXPECT_EQ(walk.collector->Files.size(), 1u);
}
