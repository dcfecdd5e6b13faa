/*
 * Runs a recovery operation on its own thread: opens a volume or an image file, lets a derived
 * scan work on it and ends the shared worker with a code taken from the thread's error record. Run
 * keeps the order: start the worker, observe found files, open the source, Scan, stop observing,
 * end the worker. Files that Scan announces come back through the worker to foundFile, which
 * filters them, copies the kept ones into the shared collection and indexes them by extents. The
 * collection's monitor guards the index as well.
 */
#include "recovery/work/qv_threads.h"

#include "core/app/core_app.h"
#include "core/app/date_time.h"
#include "core/text/text_fill.h"
#include "core/volume/buf_disk_stream.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/search/search.h"
#include "recovery/sources/disk_io.h"

#include <atomic>

namespace XQV {

using namespace XCore;

namespace {

// Counts objects, not running threads: one that has finished its work but is not yet freed still
// counts.
std::atomic<int> g_aliveThreads{0};

} // namespace

TXCustomQVThread::TXCustomQVThread(const Ref<IXWorker>& worker, TXQVData* data)
    : TXWorkerThread(worker, data) {
    g_aliveThreads.fetch_add(1);
    Initialize();
}

int TXCustomQVThread::Alive() {
    return g_aliveThreads.load();
}

void TXCustomQVThread::Initialize() {
    // An end of the worker from elsewhere, such as a cancel, thereby stops this thread too.
    Worker()->AddObserver(TXOperationTerminatedAspect::StaticClass(),
                          TXNotifyEvent(this, &TXCustomQVThread::workerTerminated));
    subscribed_ = true;
}

TXCustomQVThread::~TXCustomQVThread() {
    if (subscribed_)
        Worker()->RemoveCallback(TXNotifyEvent(this, &TXCustomQVThread::workerTerminated));
    g_aliveThreads.fetch_sub(1);
}

void TXCustomQVThread::workerTerminated(IXNotification*) {
    Terminate();
}

void TXCustomQVThread::TerminateThread() {
    // The callback goes first, so that ending the worker in EndStopped does not come back through
    // workerTerminated. The cleared flag keeps the destructor from removing it twice.
    if (subscribed_) {
        Worker()->RemoveCallback(TXNotifyEvent(this, &TXCustomQVThread::workerTerminated));
        subscribed_ = false;
    }
    EndStopped();
    Terminate();
}

void TXCustomQVThread::EndStopped() {
    // A worker that has already ended keeps its result, so a late stop does not replace it with
    // xecTerminated.
    if (!Worker()->GetTerminated())
        Worker()->Terminate(TXErrorData::CreateCode(xecTerminated));
}

bool TXCustomQVThread::OpenSource() {
    // The check at the end judges the opening by this record, so an older error must not remain in
    // it.
    ClearThreadError();
    if (!OpenSourceFirst)
        return true;
    TXQVData* data = Data();
    if (data->CurrentIO())
        data->CurrentIO()->Close();
    if (!DiskPath.isEmpty()) {
        data->SetCurrentIO(data->DiskIO());
        if (data->DiskIO()->Open(DiskPath, TXStreamIO::FlagRead)) {
            if (DiskSize != 0)
                data->DiskIO()->SetDiskSize(DiskSize);
            if (data->DiskIO()->DiskInfo().DiskSize == 0) {
                // SetThreadError may raise as well as record. The exception is swallowed so that
                // control still reaches the check below, which ends the worker.
                try {
                    SetThreadError(xecDeviceNotReady, 0, DiskPath, 1);
                } catch (const EXError&) {
                }
            }
        }
    } else {
        data->SetCurrentIO(data->ImageIO());
        data->ImageIO()->Open(ImagePath, TXStreamIO::FlagRead);
    }
    // The cast passes over a stream of another type, which then sends no slow-read ticks.
    if (auto* volume = dynamic_cast<TXBufDiskStream*>(data->CurrentIO()->Stream()))
        volume->SetOnSlowRead(
            TXCustomBufStream::TXSlowReadEvent(this, &TXCustomQVThread::readTimeout));
    const TXErrorData error = GetThreadError();
    if (error.Code != 0) {
        Worker()->Terminate(error);
        return false;
    }
    return true;
}

// Passes the time on without a threshold of its own: the gear ignores ticks up to 3000 and may ask
// the user from 3001.
void TXCustomQVThread::readTimeout(host::Object*, uint32_t elapsedMs) {
    if (IsAppTerminated())
        return;
    if (auto* observable = dynamic_cast<TXObservable*>(Worker()))
        observable->PostNotification(Ref<IXNotification>(
            CreateNotification(host::Construct<TXTimeElapsedTicks>(elapsedMs), observable)));
}

void TXCustomQVThread::TerminateWorkerByThreadError() {
    if (Worker()->GetSucceeded())
        return;
    TXErrorData error = GetThreadError();
    // A seek or read error or the end of the data still leaves the files found before it, so the
    // operation counts as done. Other codes, such as xecDeviceNotReady, reach the worker
    // unchanged.
    switch (error.Code) {
    case xecNone:
    case xecSeek:
    case xecEndOfData:
    case xecRead:
        Worker()->Terminate(TXErrorData::CreateCode(xecNone));
        break;
    default:
        Worker()->Terminate(error);
        break;
    }
}

size_t TXFoundFileIndex::hashOf(const TXBlocks& blocks) {
    size_t h = size_t(blocks.Count());
    // The order of the blocks matters. The shift keeps an equal Start and Count from cancelling
    // out: where std::hash returns the number itself, one block with 8 and 8 gives 1000003 ^ 8 ^
    // 16 = 1000027.
    for (const TXBlock& b : blocks)
        h = (h * 1000003u) ^ std::hash<int64_t>()(b.Start) ^ (std::hash<int64_t>()(b.Count) << 1);
    return h;
}

void TXFoundFileIndex::Add(const TXQVFileItem* item) {
    // Only the pointer is stored, so the item must stay in place until the index is cleared.
    byBlocks_.insert(hashOf(item->Blocks()), item);
}

bool TXFoundFileIndex::Contains(const TXBlocks& blocks, const QString* extension) const {
    const size_t hash = hashOf(blocks);
    for (auto it = byBlocks_.constFind(hash); it != byBlocks_.cend() && it.key() == hash; ++it) {
        const TXQVFileItem* item = it.value();
        // Different extents can share a hash, so the hash only picks candidates and this
        // comparison decides.
        if (CompareBlockLists(item->Blocks(), blocks) != 0)
            continue;
        const bool listed = item->Status.Contains(TXQVFileStatusValue::qvEntry) ||
                            item->Status.Contains(TXQVFileStatusValue::qvDeletedEntry);
        // Only the stored extension is lowered here; the caller must pass its own in lower case.
        if (!extension || listed || XCore::LowerCaseAscii(item->Extension) == *extension)
            return true;
    }
    return false;
}

TXCustomQVScanThread::TXCustomQVScanThread(const Ref<IXWorker>& worker, TXQVData* data)
    : TXCustomQVThread(worker, data), search_(host::Construct<TXSearch>()) {
    search_->Worker = worker;
}

TXCustomQVScanThread::~TXCustomQVScanThread() {
    search_->Free();
}

bool TXCustomQVScanThread::Stopped() const {
    return IsAppTerminated() || Worker()->GetTerminated() || Terminated();
}

bool TXCustomQVScanThread::IsCarvedDuplicate(const TXBlocks& blocks,
                                             const QString& extension) const {
    const QString lower = XCore::LowerCaseAscii(extension);
    host::MonitorGuard guard(*Data()->FoundFiles);
    return index_.Contains(blocks, &lower);
}

void TXCustomQVScanThread::ClearFoundFiles() {
    host::MonitorGuard guard(*Data()->FoundFiles);
    // Both are emptied under one lock, because the index points to items of the collection and a
    // lookup in between would follow stale pointers.
    Data()->FoundFiles->Clear();
    index_.Clear();
}

void TXCustomQVScanThread::AnnounceFound(const Ref<IXTypedNotification<TXQVFoundFileAspect>>& n) {
    // foundFile has made its copy by the time this returns, so it does not need the announced item
    // afterwards.
    Worker()->NotifyObservers(Ref<IXNotification>(n.get()));
}

void TXCustomQVScanThread::Run() {
    TXQVData* data = Data();
    const TXDateTimeValue start = LocalNow();
    // Holds the time of the start while the scan runs and the elapsed time once it is over.
    data->StartTime = start;
    ClearThreadError();
    Worker()->GetProgress()->Reset();
    Worker()->Start();
    OperationName = QStringLiteral("Scan");
    Worker()->SetName(OperationName);

    const TXNotifyEvent found(this, &TXCustomQVScanThread::foundFile);
    Worker()->AddObserver(TXQVFoundFileAspect::StaticClass(), found);
    try {
        if (OpenSource()) {
            search_->SetSource(data->CurrentIO()->GetStream());
            Scan();
        }
    } catch (const EXError& e) {
        // An error recorded earlier is kept; the exception's code only fills an empty record.
        // Catching here also lets the steps below run after a failure.
        SetThreadErrorIfEmpty(e.Code());
    } catch (...) {
        // An unexpected failure never ends as a success.
        SetThreadErrorIfEmpty(xecUnspecified);
    }
    data->StartTime = LocalNow() - start;

    Worker()->RemoveCallback(found);
    // Set again because Scan may have changed OperationName; the gear reads the worker's name when
    // it announces the thread's end.
    Worker()->SetName(OperationName);
    // The program ends: the windows that would hear of the end are going.
    if (IsAppTerminated()) {
        announcesEnd_ = false;
        EndStopped();
        return;
    }
    TerminateWorkerByThreadError();
}

void TXCustomQVScanThread::foundFile(IXNotification* n) {
    auto* aspect = AspectOf<TXQVFoundFileAspect>(n);
    if (!aspect || !aspect->Item)
        return;
    const TXQVFileItem* item = aspect->Item;
    if (item->Blocks().Total() == 0)
        return;
    if (!Data()->IsWanted(XCore::LowerCaseAscii(item->Extension)))
        return;
    TXQVFileCollection* files = Data()->FoundFiles;
    TXQVFileItem* kept = nullptr;
    {
        host::MonitorGuard guard(*files);
        // Only deleted entries are tested here, against files of any extension with the same
        // extents. The test and the addition share one lock, so no other holder of it can add a
        // file between them.
        if (item->Status.Contains(TXQVFileStatusValue::qvDeletedEntry) &&
            index_.Contains(item->Blocks(), nullptr))
            return;
        kept = files->Add();
        kept->Assign(const_cast<TXQVFileItem*>(item));
        if (kept->Name.isEmpty()) {
            // The first unnamed file with the extension ".jpg" becomes "000001.jpg". Six digits
            // are a minimum, so 1000000 is written in full.
            ++Counter;
            kept->Name =
                QStringLiteral("%1").arg(Counter, 6, 10, QLatin1Char('0')) + kept->Extension;
        }
        index_.Add(kept);
    }
    // Posted after the guard is released, when the item is already named and indexed.
    if (auto* observable = dynamic_cast<TXObservable*>(Worker()))
        observable->PostNotification(Ref<IXNotification>(
            CreateNotification(host::Construct<TXQVAddFileAspect>(kept), observable)));
}

} // namespace XQV
