// The deep scan driven through its work command on the event loop: carving a raw image,
// the FAT walk before carving, the two carving passes, and how a scan ends on cancel, a
// vanished device and a bad sector.
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "core/messaging/observable.h"
#include "core/workers/progress_interfaces.h"
#include "recovery/commands/work_commands.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/work/worker_gear.h"
#include "tests/recovery/fat_image.h"
#include "tests/recovery/fixtures/jpeg_writer.h"
#include "tests/recovery/fixtures/media_writer.h"
#include "tests/recovery/fixtures/tiff_writer.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>

// The question body is a composable of the interface layer, whose header needs QWidget.
#include "appframe/controls/composer.h"

using namespace scantest;
using namespace fixtures;

namespace {

struct Placed {
    const char* name;
    QByteArray bytes;
    QString extension;
    int64_t offset = 0;
};

// A NEF whose embedded JPEG preview starts 3,072 bytes into it.
QByteArray nefWithPreview(const QByteArray& preview) {
    using F = TiffField;
    TiffWriter w(false);
    w.SetFirstIfd(8);
    w.Ifd(8,
          {F::Long(513, 3072), F::Long(514, uint32_t(preview.size())),
           w.Text(271, 200, "NIKON CORPORATION"), w.Text(272, 240, "NIKON D90"),
           F::Long(273, 40000), F::Long(279, 500)},
          300);
    w.Ifd(300, {F::Long(273, 40000), F::Long(279, 2000)});
    w.Put(3072, preview);
    w.Extend(42000);
    return w.Data();
}

// Lays the files out from 64 KiB on, each at a 512-byte boundary with a gap of filler
// after it, and writes the image.
QString layOut(const QTemporaryDir& dir, std::vector<Placed>& files, int64_t tail = 65536) {
    QByteArray image(65536, '\0');
    for (Placed& p : files) {
        p.offset = image.size();
        image += p.bytes;
        image += Filler(512 - image.size() % 512 + 1024, char(0x11));
    }
    image += QByteArray(tail, '\0');
    const QString path = dir.filePath("raw.img");
    return testing_support::WriteWholeFile(path, image) ? path : QString();
}

::testing::AssertionResult foundExactlyOnce(const ScanOutcome& o, const Placed& p) {
    const auto at = o.At(p.offset);
    int matching = 0;
    for (const Found* f : at)
        if (f->Extension == p.extension) {
            ++matching;
            if (f->Blocks.Count() != 1 || f->Blocks.Items(0).Count != p.bytes.size())
                return ::testing::AssertionFailure()
                       << p.name << ": extent " << f->Blocks.Items(0).Start << "+"
                       << f->Blocks.Total() << ", expected " << p.offset << "+" << p.bytes.size();
        }
    if (matching != 1)
        return ::testing::AssertionFailure()
               << p.name << " found " << matching << " times at " << p.offset;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DeepScan, CarvesEveryKnownFormatOfARawImageAtItsExactExtent) {
    QTemporaryDir dir;
    const QByteArray preview = JpegFile({160, 120});
    std::vector<Placed> files = {
        {"Baseline", JpegFile({320, 240}), ".jpg"},
        {"ProgressiveExif", JpegFile({300, 200, true, true}), ".jpg"},
        {"Avi", AviFile(5000), ".avi"},
        {"MovMdatFirst", MovFile(MovLayout::MdatFirst, false), ".mov"},
        {"Mp4Wide", MovFile(MovLayout::WideBeforeMdat, true), ".mp4"},
        {"Mrw", MrwFile(40, 20, 10, 12), ".mrw"},
        {"Nef", nefWithPreview(preview), ".nef"},
    };
    const QString image = layOut(dir, files);
    const ScanOutcome o = RunDeepScan(ImageScan(image));
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Operation, "DeepScan");
    EXPECT_EQ(o.Error.Code, 0);
    for (const Placed& p : files)
        EXPECT_TRUE(foundExactlyOnce(o, p));
    // The NEF's embedded preview is found as a picture of its own.
    const Placed embedded{"NefPreview", preview, ".jpg", files.back().offset + 3072};
    EXPECT_TRUE(foundExactlyOnce(o, embedded));
    // Carved files are named by a counter that starts at 000001.
    EXPECT_EQ(o.Files.front().Name, "000001" + o.Files.front().Extension);
}

TEST(DeepScan, KeepsOnlyTheWantedTypes) {
    QTemporaryDir dir;
    std::vector<Placed> files = {{"Jpeg", JpegFile({64, 64}), ".jpg"},
                                 {"Avi", AviFile(3000), ".avi"}};
    const QString image = layOut(dir, files);
    const ScanOutcome o = RunDeepScan(ImageScan(image, {".avi"}));
    ASSERT_EQ(o.Files.size(), 1u);
    EXPECT_EQ(o.Files[0].Extension, ".avi");
}

TEST(DeepScan, DamagedJpegIsNotListed) {
    QTemporaryDir dir;
    QByteArray broken = JpegFile({320, 240});
    // Keep the markers but ruin the entropy-coded data and the tables.
    for (int i = 200; i < broken.size() - 2; ++i)
        broken[i] = char(0xFF);
    std::vector<Placed> files = {{"Broken", broken, ".jpg"}, {"Good", JpegFile({100, 80}), ".jpg"}};
    const QString image = layOut(dir, files);
    const ScanOutcome o = RunDeepScan(ImageScan(image));
    EXPECT_TRUE(o.At(files[0].offset).empty());
    EXPECT_TRUE(foundExactlyOnce(o, files[1]));
}

// A picture that does not draw is no file: the carve looks again inside what its end
// covered, while its thumbnail is drawn on the pool, and finds the files there.
TEST(DeepScan, FilesInsideAPictureThatDoesNotDrawAreFound) {
    QTemporaryDir dir;
    // Sound segments up to the scan, a frame of no size, and no end mark of its own: its
    // end is the next picture's.
    QByteArray broken = JpegFile({320, 240});
    const qsizetype frame = broken.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    broken.replace(frame + 5, 4, QByteArray(4, '\0'));
    broken.chop(2);
    std::vector<Placed> files = {{"Broken", broken, ".jpg"},
                                 {"Avi", AviFile(3000), ".avi"},
                                 {"Inside", JpegFile({100, 80}), ".jpg"},
                                 {"After", JpegFile({120, 90}), ".jpg"}};
    const QString image = layOut(dir, files);
    const ScanOutcome o = RunDeepScan(ImageScan(image));
    EXPECT_TRUE(o.At(files[0].offset).empty());
    for (size_t i = 1; i < files.size(); ++i)
        EXPECT_TRUE(foundExactlyOnce(o, files[i]));
    EXPECT_EQ(o.Files.size(), 3u);
}

namespace {

// A file whose end lies past the end of the medium: the medium ends CutOff bytes before it.
struct CutOffCase {
    const char* name;
    std::function<QByteArray()> file;
    int64_t cutOff;
    const char* extension;
};
void PrintTo(const CutOffCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray plainTiff() {
    TiffWriter w(false);
    w.SetFirstIfd(8);
    w.Ifd(8, {TiffField::Long(273, 512), TiffField::Long(279, 20000)});
    w.Extend(512 + 20000);
    return w.Data();
}

const CutOffCase cutOffCases[] = {
    {"Avi", [] { return AviFile(20000); }, 12000, ".avi"},
    {"Mov", [] { return MovFile(MovLayout::MoovFirst, false, 20000); }, 9000, ".mov"},
    {"Mp4With64BitMdat", [] { return MovFile(MovLayout::LongMdat, true, 20000); }, 5000, ".mp4"},
    {"Mrw", [] { return MrwFile(40, 100, 80, 12); }, 4000, ".mrw"},
    {"Tif", plainTiff, 7000, ".tif"},
    {"Nef",
     [] {
         return nefWithPreview(JpegFile({160, 120}));
     },
     1500, ".nef"},
};

class CutOffByTheEndOfTheMedium : public ::testing::TestWithParam<CutOffCase> {};

} // namespace

// A file cut off by the end of the medium (a video cut short when the card filled up) is
// listed with the part that is there, and restored as that part.
TEST_P(CutOffByTheEndOfTheMedium, IsListedAndRestoredAsThePartThatIsThere) {
    const CutOffCase& c = GetParam();
    QTemporaryDir dir, out;
    const QByteArray whole = c.file();
    const QByteArray there = whole.left(whole.size() - qsizetype(c.cutOff));
    const int64_t offset = 65536;
    const QString image = dir.filePath("card.img");
    ASSERT_TRUE(testing_support::WriteWholeFile(image, QByteArray(offset, '\0') + there));

    ScanOutcome scan;
    const ScanOutcome restore = RunScanAndRestore({ImageScan(image), out.path(), {}}, scan);
    ASSERT_TRUE(scan.Ended);
    EXPECT_EQ(scan.Error.Code, 0);
    const Found* listed = nullptr;
    for (const Found* f : scan.At(offset))
        if (f->Extension == QLatin1String(c.extension))
            listed = f;
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->Blocks.Count(), 1);
    EXPECT_EQ(listed->Blocks.Items(0).Count, there.size());
    ASSERT_TRUE(restore.Ended);
    EXPECT_EQ(restore.Error.Code, 0);
    EXPECT_EQ(testing_support::ReadWholeFile(out.filePath(listed->Name)), there);
}

INSTANTIATE_TEST_SUITE_P(Formats, CutOffByTheEndOfTheMedium, ::testing::ValuesIn(cutOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeepScan, FatVolumeListsItsFilesOnceAndCarvesBothPasses) {
    fattest::FatImage fat(32, 40 * 1024);
    ASSERT_TRUE(fat.Ok());
    const QByteArray a = JpegFile({400, 300}), b = JpegFile({200, 100, true});
    // A data file that holds a JPEG at a cluster boundary: only the second pass, over the
    // listed files' range, can find it.
    const QByteArray inner = JpegFile({120, 90});
    QByteArray container = Filler(4096, char(0x22)) + inner + Filler(3000, char(0x22));
    ASSERT_TRUE(fat.MakeDir("/DCIM"));
    ASSERT_TRUE(fat.Copy("/DCIM/A.JPG", a, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/DCIM/DATA.BIN", container, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/DCIM/B.JPG", b, "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Copy("/GONE.JPG", JpegFile({50, 50}), "2021-03-04 05:06:08"));
    ASSERT_TRUE(fat.Delete("/GONE.JPG"));

    const ScanOutcome o = RunDeepScan(ImageScan(fat.Path()));
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Error.Code, 0);
    int listedA = 0, listedB = 0, deleted = 0, innerFound = 0;
    for (const Found& f : o.Files) {
        const QByteArray bytes = ReadExtents(fat.Path(), f.Blocks);
        if (f.Name == "A.JPG") {
            ++listedA;
            EXPECT_EQ(bytes, a);
        } else if (f.Name == "B.JPG") {
            ++listedB;
            EXPECT_EQ(bytes, b);
        } else if (f.Name == "!ONE.JPG") {
            ++deleted;
        } else if (bytes == inner) {
            ++innerFound;
        }
    }
    EXPECT_EQ(listedA, 1);
    EXPECT_EQ(listedB, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(innerFound, 1);
    // Listed pictures are not announced a second time by the carver.
    int jpegsWithBytesOfA = 0;
    for (const Found& f : o.Files)
        jpegsWithBytesOfA += ReadExtents(fat.Path(), f.Blocks) == a;
    EXPECT_EQ(jpegsWithBytesOfA, 1);
}

// A scanner's TIFF with a Canon maker: the carve names the same bytes CR2, but they are the
// file the directory lists, which stays with its name and is listed once, on either FAT.
TEST(DeepScan, ACarvedFileAtAListedFilesExtentIsThatFile) {
    using F = TiffField;
    TiffWriter w(false);
    w.SetFirstIfd(8);
    w.Ifd(8, {w.Text(271, 200, "Canon"), w.Text(272, 220, "CanoScan 9000F"), F::Long(273, 1024),
              F::Long(279, 3000)});
    w.Extend(4024);
    const QByteArray tiff = w.Data();
    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        fattest::FatImage fat(bits, bits == 32 ? 40 * 1024 : 16 * 1024);
        ASSERT_TRUE(fat.Ok());
        ASSERT_TRUE(fat.Copy("/SCAN.TIF", tiff, "2021-03-04 05:06:08"));
        const ScanOutcome o = RunDeepScan(ImageScan(fat.Path()));
        ASSERT_TRUE(o.Ended);
        QStringList withItsBytes;
        for (const Found& f : o.Files)
            if (ReadExtents(fat.Path(), f.Blocks) == tiff)
                withItsBytes << f.Name;
        EXPECT_EQ(withItsBytes, QStringList{"SCAN.TIF"});
    }
}

namespace {

// Holds a disk scan at its first read from HoldAt on until the main thread opens the gate,
// so that what the main thread does happens while the scan is known to run.
class ScanGate {
public:
    void HoldAt(testing_support::FaultMedium& medium, int64_t offset) {
        medium.BeforeRead = [this, offset](int64_t at) {
            if (at >= offset && !held_.exchange(true))
                opened_.get_future().wait_for(std::chrono::seconds(20));
        };
    }
    void Open() {
        if (!open_.exchange(true))
            opened_.set_value();
    }

private:
    std::promise<void> opened_;
    std::atomic<bool> held_{false};
    std::atomic<bool> open_{false};
};

constexpr int64_t kWindow = 256 << 10; // a scan reads its source in windows of this size

} // namespace

TEST(DeepScan, CancelEndsWithCodeOneAndKeepsWhatWasFound) {
    testing_support::FaultVolumeScope volumes;
    QTemporaryDir dir;
    std::vector<Placed> files = {{"First", JpegFile({64, 64}), ".jpg"}};
    const QString image = layOut(dir, files, 4 << 20);
    auto medium = volumes.Add("/dev/fault-card", testing_support::ReadWholeFile(image));
    ScanGate gate;
    gate.HoldAt(*medium, 2 * kWindow);
    ScanRequest request = DeviceScan("/dev/fault-card");
    request.OnFirstProgress = [&gate](XQVGearAccess& gear) {
        gear.Cancel();
        gate.Open();
    };
    const ScanOutcome o = RunDeepScan(request);
    gate.Open();
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(o.Error.Code, 1);
    EXPECT_TRUE(foundExactlyOnce(o, files[0]));
    // The scan stopped at the window it was reading, far from the end of the disk.
    for (const auto& read : medium->ReadLog)
        EXPECT_LT(read.first, 4 * kWindow);
}

TEST(DeepScan, VanishedDeviceEndsWithElevenAndBadSectorsAreSkipped) {
    testing_support::FaultVolumeScope volumes;
    QTemporaryDir dir;
    std::vector<Placed> files = {{"Before", JpegFile({64, 64}), ".jpg"},
                                 {"After", JpegFile({80, 64}), ".jpg"}};
    const QString image = layOut(dir, files, 4 << 20);
    const QByteArray bytes = testing_support::ReadWholeFile(image);

    auto bad = volumes.Add("/dev/fault-bad", bytes);
    bad->AddBad(files[1].offset + files[1].bytes.size() + 4096, 512);
    const ScanOutcome badOutcome = RunDeepScan(DeviceScan("/dev/fault-bad"));
    ASSERT_TRUE(badOutcome.Ended);
    EXPECT_EQ(badOutcome.Error.Code, 0);
    for (const Placed& p : files)
        EXPECT_TRUE(foundExactlyOnce(badOutcome, p));

    auto gone = volumes.Add("/dev/fault-gone", bytes);
    gone->VanishAfter = 3;
    const ScanOutcome goneOutcome = RunDeepScan(DeviceScan("/dev/fault-gone"));
    ASSERT_TRUE(goneOutcome.Ended);
    EXPECT_EQ(goneOutcome.Error.Code, 11);
}

namespace {

// A disk scan during which two reads are reported slow (3.5 s each), with the slow-device
// question answered by Answer; the scan is held until the question has been answered. With
// RestoreRequested, a restore is requested first, which the gear ignores while it scans.
struct SlowDiskScan {
    struct Question : XLoom::IXComposable {
        void Compose(XLoom::IXComposer&) override {}
    } question;
    int asked = 0;
    int quits = 0;
    bool RestoreRequested = false;
    ScanOutcome Run(bool answer) {
        testing_support::FaultVolumeScope volumes;
        auto medium = volumes.Add("/dev/fault-slow", QByteArray(4 << 20, '\0'));
        ScanGate gate;
        gate.HoldAt(*medium, 2 * kWindow);
        ScanRequest request = DeviceScan("/dev/fault-slow");
        request.OnFirstProgress = [this, answer, &gate](XQVGearAccess& access) {
            XQV::TXQVEngine& engine = access.Engine();
            engine.SlowDeviceQuestion = &question;
            engine.SlowDeviceBox = [this, answer, &gate](XLoom::IXComposable& body,
                                                         const host::MetaClass*) {
                EXPECT_EQ(&body, &question);
                ++asked;
                gate.Open();
                return answer ? 6 : 7;
            };
            engine.QuitApplication = [this] { ++quits; };
            XQV::TXQVWorkerGear& gear = access.Gear();
            if (RestoreRequested)
                gear.ExecuteCommand(XCore::Ref<XCore::IXCommand>(
                    host::Construct<XQV::TXQVDiskImageRestoreFilesWorkCommand>(&gear,
                                                                               "/nowhere/")));
            auto* worker = dynamic_cast<XCore::TXObservable*>(gear.Worker());
            for (int i = 0; i < 2; ++i)
                worker->PostNotification(
                    XCore::Ref<XCore::IXNotification>(XCore::CreateNotification(
                        host::Construct<XCore::TXTimeElapsedTicks>(3500), worker)));
        };
        const ScanOutcome outcome = RunDeepScan(request);
        gate.Open();
        return outcome;
    }
};

} // namespace

// A request the gear ignores while the scan runs leaves the scan's watch as it was.
TEST(DeepScan, ASlowDiskIsAskedAboutOnceAndYesStopsTheScan) {
    for (const auto& [stop, restoreRequested] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(stop ? "answered yes" : "answered no");
        SCOPED_TRACE(restoreRequested ? "restore requested while scanning" : "");
        SlowDiskScan scan;
        scan.RestoreRequested = restoreRequested;
        const ScanOutcome outcome = scan.Run(stop);
        ASSERT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.Error.Code, stop ? 1 : 0);
        EXPECT_EQ(scan.asked, 1);
        EXPECT_EQ(scan.quits, stop ? 1 : 0);
    }
}
