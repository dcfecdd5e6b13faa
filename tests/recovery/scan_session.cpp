/*
 * Drives one engine command at a time to its end and turns what the worker gear announces into a
 * ScanOutcome. A Rig owns the engine and its settings, and its Run registers a Session as
 * observer, starts the command and blocks in a local event loop until the end notification or the
 * time limit. Only then is the engine's file collection copied into the outcome. A restore has to
 * go through the same Rig as its scan, since it works on the collection and the check marks the
 * scan left there.
 */
#include "tests/recovery/scan_session.h"

#include "host/owned.h"
#include "host/thread_id.h"
#include "recovery/commands/work_commands.h"
#include "recovery/engine/kvt_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_item.h"
#include "recovery/files/file_types.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>

namespace scantest {

using namespace XCore;
using namespace XQV;

// Files without extents are skipped first, as Items(0) needs at least one. The pointers lead into
// Files and go stale when that vector changes.
std::vector<const Found*> ScanOutcome::At(int64_t offset) const {
    std::vector<const Found*> at;
    for (const Found& f : Files)
        if (!f.Blocks.IsEmpty() && f.Blocks.Items(0).Start == offset)
            at.push_back(&f);
    return at;
}

namespace {

// Holds references to locals of Rig::Run, so it must be unregistered before Run returns.
class Session : public XQVGearAccess {
public:
    Session(TXQVEngine* engine, TXQVWorkerGear* gear, QEventLoop& loop, ScanOutcome& outcome,
            const ScanRequest& request)
        : engine_(engine), gear_(gear), loop_(loop), outcome_(outcome), request_(request) {}

    void Cancel() override { gear_->Cancel(); }
    TXQVWorkerGear& Gear() override { return *gear_; }
    TXQVEngine& Engine() override { return *engine_; }

    void Notify(IXNotification* n) {
        // Off the main thread only the atomic counter is touched; the outcome and the loop have no
        // lock.
        if (!host::IsMainThread()) {
            ++heardOffMainThread_;
            return;
        }
        if (AspectOf<TXProgressChangedAspect>(n)) {
            // The count is raised before the callback runs, so a later message cannot call it a
            // second time.
            if (outcome_.ProgressMessages++ == 0 && request_.OnFirstProgress)
                request_.OnFirstProgress(*this);
        } else if (auto* line = AspectOf<TXLogStringAspect>(n)) {
            outcome_.Log << line->Line;
        } else if (auto* end = AspectOf<TXOperationThreadTerminatedAspect>(n)) {
            // Set only here, so a run that hits the time limit returns with Ended false.
            outcome_.Ended = true;
            outcome_.Operation = end->Text;
            outcome_.Error = end->Error;
            loop_.quit();
        }
    }
    int HeardOffMainThread() const { return heardOffMainThread_; }

private:
    TXQVEngine* engine_;
    TXQVWorkerGear* gear_;
    QEventLoop& loop_;
    ScanOutcome& outcome_;
    const ScanRequest& request_;
    std::atomic<int> heardOffMainThread_{0};
};

} // namespace

namespace {

// The recovery engine of one test, as the program assembles it: typical mode, or advanced
// mode with only the wanted types chosen.
class Rig {
public:
    // An empty list leaves mode and types as the engine set them. Otherwise every known extension
    // is switched on or off, so no default choice remains.
    explicit Rig(const QStringList& wanted) {
        engine_ = CreateHeadlessKVTEngine(ini_.get(), nullptr);
        gear_ = dynamic_cast<TXQVWorkerGear*>(engine_->WorkerGear());
        files_ = engine_->DataGear()->FoundFiles();
        if (wanted.isEmpty())
            return;
        QStringList known;
        TXQVFileTypes::ListAll(known);
        for (const QString& ext : known)
            ini_->GetFileTypes()->SetWanted(ext, wanted.contains(ext));
        engine_->DataGear()->Mode = qvModeAdvanced;
    }
    // The engine goes before ini_, whose raw pointer it was given: members are destroyed after
    // this body.
    ~Rig() { engine_->Free(); }

    TXQVFileCollection* Files() const { return files_; }

    ScanOutcome Run(const Ref<IXCommand>& command, const ScanRequest& request, int timeoutMs) {
        ScanOutcome outcome;
        QEventLoop loop;
        Session session(engine_, gear_, loop, outcome, request);
        const TXNotifyEvent listener(&session, &Session::Notify);
        // Registered before the command starts, so that early notifications are heard too.
        gear_->AddObserverForAll(listener);
        gear_->ExecuteCommand(command);
        // With the loop as its context, the timer is dropped if the loop is destroyed first.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        if (gear_->Thread())
            loop.exec();
        gear_->RemoveCallback(listener);
        outcome.HeardOffMainThread = session.HeardOffMainThread();
        // Keeps the collection's order, by which RunScanAndRestore matches entries to items.
        for (int i = 0; i < files_->Count(); ++i) {
            const TXQVFileItem* item = files_->Items(i);
            outcome.Files.push_back(Found{item->Name, item->Extension, item->Status.Bits(),
                                          item->Blocks(), item->Width, item->Height});
        }
        return outcome;
    }

    Ref<IXCommand> ScanCommand(const ScanRequest& request) {
        if (!request.Device.isEmpty())
            return Ref<IXCommand>(
                Construct<TXQVDiskDeepScanWorkCommand>(gear_, request.Device, int64_t(0)));
        return Ref<IXCommand>(Construct<TXQVDiskImageDeepScanWorkCommand>(gear_, request.Image));
    }
    // The image variant is passed no image path, only the gear and the folder.
    Ref<IXCommand> RestoreCommand(const ScanRequest& request, const QString& folder) {
        if (!request.Device.isEmpty())
            return Ref<IXCommand>(Construct<TXQVDiskRestoreFilesWorkCommand>(gear_, request.Device,
                                                                             int64_t(0), folder));
        return Ref<IXCommand>(Construct<TXQVDiskImageRestoreFilesWorkCommand>(gear_, folder));
    }

    Ref<IXCommand> ImagingCommand(const QString& device, const QString& imageFile) {
        return Ref<IXCommand>(
            Construct<TXQVDiskImageWorkCommand>(gear_, int64_t(0), device, imageFile));
    }

private:
    host::Owned<TXKVTIni> ini_{Construct<TXKVTIni>(nullptr)};
    TXQVEngine* engine_;
    TXQVFileCollection* files_;
    TXQVWorkerGear* gear_;
};

} // namespace

ScanOutcome RunDeepScan(const ScanRequest& request, int timeoutMs) {
    Rig rig(request.Wanted);
    return rig.Run(rig.ScanCommand(request), request, timeoutMs);
}

// The time limit holds for each of the two runs, so the call may take twice as long.
ScanOutcome RunScanAndRestore(const RestoreRequest& request, ScanOutcome& scan, int timeoutMs) {
    Rig rig(request.Scan.Wanted);
    scan = rig.Run(rig.ScanCommand(request.Scan), request.Scan, timeoutMs);
    // Index i means the same file on both sides, because nothing changes the collection since Run
    // copied it.
    if (request.Keep)
        for (int i = 0; i < rig.Files()->Count(); ++i)
            rig.Files()->Items(i)->Checked = request.Keep(scan.Files[size_t(i)]);
    return rig.Run(rig.RestoreCommand(request.Scan, request.Folder),
                   ScanRequest{QString(), QString(), {}, {}}, timeoutMs);
}

ScanOutcome RunImaging(const QString& device, const QString& imageFile, int timeoutMs) {
    Rig rig({});
    // Run reads nothing but OnFirstProgress from the request, so an empty one will do.
    return rig.Run(rig.ImagingCommand(device, imageFile), ScanRequest{QString(), QString(), {}, {}},
                   timeoutMs);
}

// Joins the extents in list order: blocks of 512 and 100 bytes give 612. A file that can't be
// opened gives an empty array.
QByteArray ReadExtents(const QString& path, const TXBlocks& blocks) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (const TXBlock& b : blocks) {
        f.seek(b.Start);
        bytes += f.read(b.Count);
    }
    return bytes;
}

} // namespace scantest
