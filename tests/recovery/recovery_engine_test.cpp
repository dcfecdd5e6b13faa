// The recovery engine: the wanted types by mode, where each operation's outcome is kept, the
// source the pages' requests name, the work command each request starts from what it
// carries, the relay of the work's notifications, the product's settings and their registry
// form, and a teardown while a scan runs.
#include "core/errors/thread_errors.h"
#include "host/owned.h"
#include "host/registry.h"
#include "recovery/commands/work_commands.h"
#include "recovery/engine/kvt_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_types.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_message.h"
#include "tests/support/fault_volume.h"
#include "tests/support/temporary_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace XCore;
using namespace XQV;

namespace {

// Builds a headless engine over its own settings object and tears both down in order: the
// destructor body frees the engine, then the ini member goes. The engine pointer may be null by
// then, since a test can free the engine early and clear the pointer.
struct EngineScope {
    host::Owned<TXKVTIni> ini{Construct<TXKVTIni>(nullptr)};
    TXKVTHeadlessEngine* engine = CreateHeadlessKVTEngine(ini.get(), nullptr);
    ~EngineScope() {
        if (engine)
            engine->Free();
    }
    TXQVDataGear* Data() const { return engine->DataGear(); }
};

template <typename A> void notifyAt(TXGear* gear, A* aspect) {
    gear->NotifyObservers(Ref<IXNotification>(CreateNotification(aspect, gear)));
}

void announceDisk(TXQVEngine* engine, const QString& name, int64_t size) {
    auto* disk = Construct<TXDiskAspect>();
    disk->Name = name;
    disk->Size = size;
    notifyAt(engine->ViewGear(), disk);
}

} // namespace

// The typical mode wants 73 types whatever the settings say. The advanced mode follows them: the
// defaults give 16, turning pictures off takes away 10 and leaves 6, and adding .x3f gives 17.
TEST(RecoveryEngine, WantedTypesFollowTheModeAndTheSettings) {
    struct Case {
        const char* name;
        uint8_t mode;
        void (*settings)(TXQVFileTypes&);
        int expected;
    };
    const Case cases[] = {
        {"typical, defaults", qvModeTypical, [](TXQVFileTypes&) {}, 73},
        {"typical, nothing chosen", qvModeTypical,
         [](TXQVFileTypes& t) {
             t.SetImages(false);
             t.SetVideo(false);
             t.SetAudio(false);
         },
         73},
        {"advanced, defaults", qvModeAdvanced, [](TXQVFileTypes&) {}, 16},
        {"advanced, pictures off", qvModeAdvanced, [](TXQVFileTypes& t) { t.SetImages(false); }, 6},
        {"advanced, one more raw type", qvModeAdvanced,
         [](TXQVFileTypes& t) { t.SetWanted(QStringLiteral(".x3f"), true); }, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        c.settings(*scope.ini->GetFileTypes());
        scope.Data()->Mode = c.mode;
        const QStringList wanted = scope.engine->GetWantedFileTypes();
        EXPECT_EQ(wanted.size(), c.expected);
        // The call also leaves its result in the data gear, so the returned list and WantedList
        // have to agree in content and order.
        EXPECT_EQ(wanted, scope.Data()->WantedList);
        EXPECT_EQ(wanted.contains(QStringLiteral(".jpg")), c.expected != 6);
    }
}

// The operation's name picks the record: Scan and DeepScan share ScanError, while ImageFile and
// Restore have their own. The match is exact, so restore in lower case changes nothing, and
// neither does an unknown name.
TEST(RecoveryEngine, EachOperationsOutcomeIsKeptByItsName) {
    struct Case {
        const char* operation;
        int32_t code;
        int32_t scan, image, restore; // the codes kept afterwards (-1: untouched)
    };
    const Case cases[] = {
        {"Scan", 1, 1, -1, -1},      {"DeepScan", 11, 11, -1, -1}, {"ImageFile", 14, -1, 14, -1},
        {"Restore", 44, -1, -1, 44}, {"restore", 44, -1, -1, -1},  {"Other", 3, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EngineScope scope;
        TXQVDataGear* data = scope.Data();
        // Seeds each record with -1, a code no row sends, so a record that was not written can be
        // told from one that was.
        for (TXErrorData* record : {&data->ScanError, &data->ImageFileError, &data->RestoreError})
            record->Code = -1;
        TXErrorData error;
        error.Code = c.code;
        error.Text = QStringLiteral("why");
        notifyAt(scope.engine->WorkerGear(),
                 Construct<TXOperationThreadTerminatedAspect>(QLatin1String(c.operation), error));
        EXPECT_EQ(data->ScanError.Code, c.scan);
        EXPECT_EQ(data->ImageFileError.Code, c.image);
        EXPECT_EQ(data->RestoreError.Code, c.restore);
        if (c.scan == c.code) {
            EXPECT_EQ(data->ScanError.Text, QStringLiteral("why"));
        }
    }
}

// Disk() gives an object even before a disk is chosen, so the state is told by NotReady and not by
// a null pointer.
TEST(RecoveryEngine, TheChosenDiskComesFromTheDiskAnnouncement) {
    EngineScope scope;
    EXPECT_TRUE(scope.Data()->Disk()->NotReady);
    EXPECT_TRUE(scope.Data()->GetDiskName().isEmpty());
    announceDisk(scope.engine, QStringLiteral("/dev/sdz"), 4096);
    EXPECT_EQ(scope.Data()->GetDiskName(), QStringLiteral("/dev/sdz"));
    EXPECT_EQ(scope.Data()->GetDiskSize(), 4096);
    EXPECT_FALSE(scope.Data()->Disk()->NotReady);
}

// What the pages' requests name as their source: the image file only when one is scanned.
TEST(RecoveryEngine, TheChosenSourceFollowsTheSourceKind) {
    EngineScope scope;
    announceDisk(scope.engine, QStringLiteral("/dev/sdz"), 4096);
    scope.Data()->ImagePath = QStringLiteral("/keep/card.bin");
    const struct {
        uint8_t kind;
        TXQVSourceKind expected;
        const char* path;
        int64_t size;
    } cases[] = {
        {qvSourceDisk, TXQVSourceKind::Disk, "/dev/sdz", 4096},
        {qvSourceMakeImage, TXQVSourceKind::Disk, "/dev/sdz", 4096},
        {qvSourceImageFile, TXQVSourceKind::ImageFile, "/keep/card.bin", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The same engine serves all three rows, so ChosenSource must work from the current kind
        // at each call and not keep an earlier answer. The image file row expects size 0 although
        // the announced disk has 4096.
        scope.Data()->SourceKind = c.kind;
        const TXQVSource source = scope.Data()->ChosenSource();
        EXPECT_EQ(source.Kind, c.expected);
        EXPECT_EQ(source.Path, QLatin1String(c.path));
        EXPECT_EQ(source.Size, c.size);
    }
}

namespace {

// A worker gear that writes down the work commands it is given instead of running them.
class RecordingWorkerGear : public TXQVWorkerGear {
public:
    explicit RecordingWorkerGear(IXEngine* engine) : TXQVWorkerGear(engine) {}
    QStringList Started;
    // Tells the commands apart by their dynamic type and writes one line from the fields they
    // carry, such as "scan disk /dev/sdy 2048". A command of another type adds no line.
    void ExecuteCommand(const Ref<IXCommand>& command) override {
        IXCommand* c = command.get();
        if (auto* image = dynamic_cast<TXQVDiskImageWorkCommand*>(c))
            Started << QStringLiteral("image %1 %2 -> %3")
                           .arg(image->DiskPath)
                           .arg(image->DiskSize)
                           .arg(image->ImageFileName);
        else if (auto* scan = dynamic_cast<TXQVDiskDeepScanWorkCommand*>(c))
            Started << QStringLiteral("scan disk %1 %2").arg(scan->DiskPath).arg(scan->DiskSize);
        else if (auto* scan = dynamic_cast<TXQVDiskImageDeepScanWorkCommand*>(c))
            Started << QStringLiteral("scan file %1").arg(scan->ImagePath);
        else if (auto* restore = dynamic_cast<TXQVDiskRestoreFilesWorkCommand*>(c))
            Started << QStringLiteral("restore disk %1 %2 -> %3")
                           .arg(restore->DiskPath)
                           .arg(restore->DiskSize)
                           .arg(restore->RestoreFolder);
        else if (auto* restore = dynamic_cast<TXQVDiskImageRestoreFilesWorkCommand*>(c))
            Started << QStringLiteral("restore file -> %1").arg(restore->RestoreFolder);
    }
};

// Puts the recording gear in the worker's place through the third template argument, which is also
// what makes the cast in Worker() valid. An action goes straight to RunAction, so the test can
// read the started commands right after posting it.
class RecordingEngine : public TXQVEngineOf<TXKVTDataGear, TXQVViewGear, RecordingWorkerGear> {
public:
    RecordingEngine() = default;
    void ActionRequested(TXQVAction* action) override { RunAction(action); }
    RecordingWorkerGear& Worker() const { return *static_cast<RecordingWorkerGear*>(WorkerGear()); }
};

} // namespace

namespace {

// The chosen disk and image file of the data gear are not what the scan and restore
// requests below carry: the work follows the request.
const TXQVSource kCarriedDisk{TXQVSourceKind::Disk, QStringLiteral("/dev/sdy"), 2048};
const TXQVSource kCarriedImage{TXQVSourceKind::ImageFile, QStringLiteral("/keep/other.bin"), 0};

} // namespace

// Each scan and restore row sets the data gear to the opposite source kind from the one the
// request carries. The disk scan, for instance, runs with SourceKind at the image file
// /keep/card.bin, yet must start as scan disk /dev/sdy 2048. The imaging action carries nothing,
// so its disk and target come from the data gear.
TEST(RecoveryEngine, RequestsStartTheWorkCommandOfWhatTheyCarry) {
    struct Case {
        const char* name;
        uint8_t sourceKind;
        TXQVAction* (*action)();
        const char* started;
    };
    const Case cases[] = {
        {"image of a disk", qvSourceMakeImage,
         []() -> TXQVAction* { return Construct<TXQVActionImageFile>(); },
         "image /dev/sdz 1048576 -> /keep/card.bin"},
        {"scan of a disk", qvSourceImageFile,
         []() -> TXQVAction* { return Construct<TXQVActionDeepScan>(kCarriedDisk); },
         "scan disk /dev/sdy 2048"},
        {"scan of an image file", qvSourceDisk,
         []() -> TXQVAction* { return Construct<TXQVActionDeepScan>(kCarriedImage); },
         "scan file /keep/other.bin"},
        {"restore from a disk", qvSourceImageFile,
         []() -> TXQVAction* {
             return Construct<TXQVActionRestoreFiles>(kCarriedDisk, QStringLiteral("/keep/out/"));
         },
         "restore disk /dev/sdy 2048 -> /keep/out/"},
        {"restore from an image file", qvSourceDisk,
         []() -> TXQVAction* {
             return Construct<TXQVActionRestoreFiles>(kCarriedImage, QStringLiteral("/keep/out/"));
         },
         "restore file -> /keep/out/"},
        {"a plain action", qvSourceDisk, [] { return Construct<TXQVAction>(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Owned<TXKVTIni> ini(Construct<TXKVTIni>(nullptr));
        host::Owned<RecordingEngine> engine(Construct<RecordingEngine>());
        // The data gear already exists before Assemble, and the settings are put into it first so
        // that they are in place while Assemble runs.
        engine->DataGear()->Ini = ini.get();
        engine->Assemble();
        announceDisk(engine.get(), QStringLiteral("/dev/sdz"), 1 << 20);
        engine->DataGear()->SourceKind = c.sourceKind;
        engine->DataGear()->ImagePath = QStringLiteral("/keep/card.bin");
        // Differs from the /keep/out/ carried by the restore requests, so a command that took the
        // folder from here would show.
        engine->DataGear()->RestoreFolder = QStringLiteral("/parked/");
        notifyAt(engine->ViewGear(), c.action());
        EXPECT_EQ(engine->Worker().Started,
                  c.started ? QStringList{QLatin1String(c.started)} : QStringList());
    }
}

TEST(RecoveryEngine, TheViewGearRelaysTheWorksNotificationsAndListsTheTypes) {
    EngineScope scope;
    TXQVViewGear* view = scope.engine->ViewGear();
    const QStringList& ext = view->Extensions();
    // Asserted rather than expected because the entries below index up to 75. Slots 3 to 75 make
    // 73 places, the same number as the types the typical mode wants.
    ASSERT_EQ(ext.size(), TXQVFileTypes::Count);
    const std::pair<int, const char*> entries[] = {
        {0, ""}, {2, ""}, {3, ".jpg"}, {48, ".x3f"}, {49, ".avi"}, {66, ".mp3"}, {75, ".wav"}};
    for (const auto& [index, name] : entries)
        EXPECT_EQ(ext[index], QLatin1String(name)) << index;

    struct Listener {
        QStringList seen;
        void Notify(IXNotification* n) { seen << n->GetAspect()->ClassType().ClassName(); }
    } listener;
    view->AddObserverForAll(TXNotifyEvent(&listener, &Listener::Notify));
    TXGear* worker = scope.engine->WorkerGear();
    notifyAt(worker, Construct<TXProgressChangedAspect>(5));
    notifyAt(worker, Construct<TXLogClearAspect>());
    notifyAt(worker, Construct<TXLogStringAspect>(QStringLiteral("line")));
    notifyAt(worker, Construct<TXQVAddFileAspect>());
    notifyAt(worker, Construct<TXOperationThreadTerminatedAspect>(QStringLiteral("Restore")));
    notifyAt(worker, Construct<TXTimeElapsedTicks>(4000)); // the watchdog's own, not relayed
    EXPECT_EQ(listener.seen,
              (QStringList{"TXProgressChangedAspect", "TXLogClearAspect", "TXLogStringAspect",
                           "TXQVAddFileAspect", "TXOperationThreadTerminatedAspect"}));
    // The listener is declared after the scope and so destroyed before it. It has to be taken off
    // while the engine still lives, or the teardown could call into a dead object.
    view->RemoveCallback(TXNotifyEvent(&listener, &Listener::Notify));
}

namespace {

// A disk whose scan goes on slowly enough for the test to act while it runs.
struct SlowDisk {
    testing_support::FaultVolumeScope volumes;
    std::shared_ptr<testing_support::FaultMedium> medium =
        volumes.Add(QStringLiteral("/dev/fault-slow"), QByteArray(16 << 20, '\0'));
    std::promise<void> started;
    std::atomic<int> reads{0};
    SlowDisk() {
        // The hook keeps a pointer to this object, so a SlowDisk must outlive the engine that
        // scans it. The tests get this by declaring it before the EngineScope.
        medium->BeforeRead = [this](int64_t) {
            // The first read alone fulfils the promise, as a second set_value would throw. The
            // counter is atomic because the scan reads on its own thread while the test looks at
            // it.
            if (reads++ == 0)
                started.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
    }
    // Starts a deep scan of the disk through the engine and waits until it reads.
    bool StartScan(TXQVEngine* engine) {
        announceDisk(engine, QStringLiteral("/dev/fault-slow"), 0);
        // The request carries the source read back from the data gear, so the announcement has to
        // come first, and the engine's SourceKind has to select the disk.
        notifyAt(engine->ViewGear(),
                 Construct<TXQVActionDeepScan>(engine->DataGear()->ChosenSource()));
        // Blocks the calling thread without running an event loop, for 20 seconds at most. A
        // future can be taken from a promise only once, so call this once per SlowDisk.
        return started.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    }
};

struct EndListener {
    QEventLoop loop;
    QString operation;
    // Stays -1 until an end is heard, which lets a test check that none came.
    int32_t code = -1;
    void Notify(IXNotification* n) {
        if (auto* end = AspectOf<TXOperationThreadTerminatedAspect>(n)) {
            operation = end->Text;
            code = end->Error.Code;
            loop.quit();
        }
    }
};

} // namespace

TEST(RecoveryEngine, ACancelRequestAtTheViewGearStopsTheScanAndItsOutcomeIsKept) {
    SlowDisk disk;
    EngineScope scope;
    EndListener end;
    scope.engine->ViewGear()->AddObserverForAll(TXNotifyEvent(&end, &EndListener::Notify));
    ASSERT_TRUE(disk.StartScan(scope.engine));
    notifyAt(scope.engine->ViewGear(), Construct<TXActionCancelAspect>());
    // Bounds the wait: if no end comes within 20 seconds the loop quits anyway, operation is still
    // empty and the checks fail instead of the test hanging.
    QTimer::singleShot(20000, &end.loop, &QEventLoop::quit);
    end.loop.exec();
    EXPECT_EQ(end.operation, QStringLiteral("DeepScan"));
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(scope.Data()->ScanError.Code, 1);
    scope.engine->ViewGear()->RemoveCallback(TXNotifyEvent(&end, &EndListener::Notify));
}

TEST(RecoveryEngine, FreeingTheEngineStopsARunningScanAndRestoresTheRaisePolicy) {
    // Taken before the engine exists, because creating it replaces the thread's policy with one
    // that raises on xecTerminated and xecDeviceNotReady.
    const TXErrorPolicy before = GetThreadErrorPolicy();
    SlowDisk disk;
    EngineScope scope;
    EXPECT_EQ(GetThreadErrorPolicy().RaiseOn,
              TXErrorPolicy::Of({xecTerminated, xecDeviceNotReady}).RaiseOn);
    EndListener end;
    scope.engine->ViewGear()->AddObserverForAll(TXNotifyEvent(&end, &EndListener::Notify));
    ASSERT_TRUE(disk.StartScan(scope.engine));

    QElapsedTimer timer;
    timer.start();
    // Clears the scope's pointer before Free runs, so the scope's destructor finds null and does
    // not free the engine again.
    std::exchange(scope.engine, nullptr)->Free();
    EXPECT_LT(timer.elapsed(), 10000);
    // The thread has ended with the engine: no further reads, and no end reported to a page.
    const int reads = disk.reads;
    // Ten times the 5 ms that each read sleeps, so a thread still scanning would have time to
    // raise the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(disk.reads, reads);
    // Delivers what is still queued for the main thread, so an end posted late would show here by
    // changing code from -1.
    QCoreApplication::processEvents();
    EXPECT_EQ(end.code, -1);
    EXPECT_EQ(GetThreadErrorPolicy().RaiseOn, before.RaiseOn);
}

class KVTIniTest : public testing_support::TemporaryRegistryTest {};

TEST_F(KVTIniTest, ResetGivesTheProductsDefaultsAndTheRegistryKeepsChanges) {
    host::Owned<TXKVTIni> ini(Construct<TXKVTIni>(nullptr));
    ini->SetShowThumbnails(false);
    ini->SetSort(2);
    ini->GetFileTypes()->SelectAll();
    ini->Reset();
    EXPECT_TRUE(ini->GetShowThumbnails());
    EXPECT_EQ(ini->GetSort(), 0);
    EXPECT_EQ(ini->GetSortColumn(), 0);
    QStringList chosen;
    ini->GetFileTypes()->ListChosen(chosen);
    // Indexed by the group that ClassifyFileExtension returns, which must therefore stay within 0
    // to 3. The three groups checked add up to 10 + 4 + 2 = 16, the advanced mode's default count.
    int byGroup[4] = {};
    for (const QString& ext : chosen)
        ++byGroup[ClassifyFileExtension(ext)];
    EXPECT_EQ(byGroup[1], 10);
    EXPECT_EQ(byGroup[2], 4);
    EXPECT_EQ(byGroup[3], 2);

    host::Owned<TXCustomQVIni> plain(Construct<TXCustomQVIni>(nullptr));
    // The list still holds the names from above, and 73 is expected rather than 16 + 73 = 89, so
    // ListChosen must not simply append.
    plain->GetFileTypes()->ListChosen(chosen);
    EXPECT_EQ(chosen.size(), 73); // the common settings choose every type

    ini->SetShowThumbnails(false);
    ini->SetSort(-1);
    ini->SetSortColumn(3);
    ini->GetFileTypes()->SetWanted(QStringLiteral(".nef"), true);
    ini->GetFileTypes()->SetWanted(QStringLiteral(".jpg"), false);
    ini->GetFileTypes()->SetVideo(false);
    ASSERT_TRUE(ini->SaveToRegistry(QLatin1String(KVTIniKey)));

    host::Registry registry;
    // Pins the stored form: the type settings sit in a FileTypes subkey, and .nef is kept under
    // the name _nef, with an underscore for the dot. Changing either would lose touch with
    // settings already saved.
    ASSERT_TRUE(registry.OpenKeyReadOnly(QStringLiteral("Software\\Velmora\\KVT7\\FileTypes")));
    QString value;
    EXPECT_TRUE(registry.ReadString(QStringLiteral("_nef"), value));
    registry.CloseKey();

    host::Owned<TXKVTIni> loaded(Construct<TXKVTIni>(nullptr));
    ASSERT_TRUE(loaded->ResetAndLoadFromRegistry(QLatin1String(KVTIniKey)));
    EXPECT_FALSE(loaded->GetShowThumbnails());
    EXPECT_EQ(loaded->GetSort(), -1);
    EXPECT_EQ(loaded->GetSortColumn(), 3);
    QStringList saved, restored;
    ini->GetFileTypes()->ListChosen(saved);
    loaded->GetFileTypes()->ListChosen(restored);
    EXPECT_EQ(restored, saved);
    EXPECT_TRUE(restored.contains(QStringLiteral(".nef")));
    EXPECT_FALSE(restored.contains(QStringLiteral(".jpg")));
    EXPECT_FALSE(loaded->GetFileTypes()->Video());
}
