#include "recovery/scan/deep_scan_thread.h"

#include "appframe/images/media_types.h"
#include "core/errors/thread_errors.h"
#include "core/volume/block_stream.h"
#include "core/volume/buf_stream.h"
#include "core/workers/progress_section.h"
#include "host/owned.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/scan_format.h"
#include "recovery/search/search.h"
#include "recovery/sources/disk_io.h"
#include "recovery/thumbnails/item_thumbnail.h"

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace XQV {

using namespace XCore;

namespace {

using host::Owned;

// A section of the worker's progress for the scope.
class ProgressSection : public TXProgressSectionGuard {
public:
    ProgressSection(IXWorker* worker, uint8_t percent)
        : TXProgressSectionGuard(worker->GetProgress().get(), percent) {}
};

} // namespace

void TXQVDeepScanThread::Scan() {
    TXQVData* data = Data();
    OperationName = QStringLiteral("DeepScan");
    Counter = 0;
    ClearFoundFiles();
    data->Claimed.Clear();
    TXCustomDiskIO* source = data->CurrentIO();
    const int64_t diskSize = source->DiskInfo().DiskSize;

    if (!data->FATDisk()->Open(source)) {
        CarveRange(diskSize);
        return;
    }
    {
        ProgressSection section(Worker(), 35);
        data->FATDisk()->WalkTree(data->Claimed, Worker());
    }
    if (Stopped())
        return;
    {
        ProgressSection section(Worker(), 15);
        data->FATDisk()->LostFolders(Worker());
    }
    if (Stopped())
        return;
    ProgressSection section(Worker(), 50);
    if (data->Claimed.IsEmpty()) {
        CarveRange(diskSize);
        return;
    }
    data->Claimed.Normalize();
    const int64_t claimedEnd = data->Claimed.Last().Last();
    {
        ProgressSection gaps(Worker(), 50);
        CarveRange(diskSize);
    }
    if (Stopped())
        return;
    {
        ProgressSection whole(Worker(), 50);
        data->Claimed.Clear();
        CarveRange(claimedEnd);
    }
}

void TXQVDeepScanThread::windowFilled(host::Object*, int64_t windowStart) {
    if (RangeSize <= 0)
        return;
    try {
        const double percent = std::nearbyint(100.0 * double(windowStart) / double(RangeSize));
        Worker()->GetProgress()->SetPercent(uint8_t(std::clamp(percent, 0.0, 100.0)));
    } catch (...) {
        CheckThreadError();
    }
}

void TXQVDeepScanThread::CarveRange(int64_t size) {
    RangeSize = size;
    host::Stream* source = Data()->CurrentIO()->GetStream();
    auto* buffered = dynamic_cast<TXCustomBufStream*>(source);
    if (buffered && size > 0)
        buffered->SetOnFill(
            TXCustomBufStream::TXFillEvent(this, &TXQVDeepScanThread::windowFilled));
    TXBlocks carving;
    if (!Data()->Claimed.IsEmpty())
        carving.AssignGaps(Data()->Claimed, size);
    else
        carving.Add(0, size);
    try {
        if (!Stopped())
            CarveBlocks(source, carving);
    } catch (...) {
        if (buffered)
            buffered->SetOnFill({});
        throw;
    }
    if (buffered)
        buffered->SetOnFill({});
}

bool TXQVDeepScanThread::makeThumbnail(TXQVScanFormat* format, TXQVFileItem* item,
                                       host::Stream* source) {
    XMedia::TXSize info;
    const bool made = MakeItemThumbnail(format, item, source, info);
    TakePictureSize(item, info);
    return made;
}

void TXQVDeepScanThread::CarveBlocks(host::Stream* source, const TXBlocks& blocks) {
    if (blocks.IsEmpty())
        return;
    TXScanPatterns patterns;
    TXPatternOfSignature patternOfSignature{};
    BuildScanPatterns(AllScanFormatsMask(), patterns, patternOfSignature);

    Owned<TXBlockStream> carving(host::Construct<TXBlockStream>(source, blocks));
    TXSearch* search = Search();
    search->SetSource(carving.get());
    struct RestoreSource {
        TXSearch* search;
        host::Stream* source;
        ~RestoreSource() { search->SetSource(source); }
    } restore{search, source};

    // The end of the furthest file found so far of each format family (by the class its
    // signature makes): a candidate of that family starting inside it is a part of it, not a
    // file of its own, and is passed over without a walk. So the files found of one family
    // never overlap, and the bytes found stay within the bytes carved.
    std::array<int64_t, 256> foundUpTo;
    foundUpTo.fill(-1);
    int64_t p = 0;
    while (p >= 0 && !Stopped()) {
        search->SetCopyTo(nullptr);
        int32_t index = -1;
        p = search->FindFirstPattern(patterns, index, p, std::numeric_limits<int64_t>::max(), 0,
                                     512);
        if (p < 0 || Worker()->GetTerminated())
            break;
        int64_t next = p + 512;
        const int signature = PatternIndexToSignature(patternOfSignature, index);
        const uint8_t family = FirstScanFormatWithSignature(signature);
        if (p <= foundUpTo[family]) {
            p = next;
            continue;
        }
        Owned<TXQVScanFormat> format(NewScanFormat(family));
        const int64_t end = format->FindEnd(search, p);
        if (end > p && !Worker()->GetTerminated()) {
            auto notification = CreateNotification(host::Construct<TXQVFoundFileAspect>());
            TXQVFileItem* item = notification->Aspect()->Item;
            item->Width = format->FirstSize();
            item->Height = format->SecondSize();
            item->Status.Include(TXQVFileStatusValue::qvScanValid);
            item->Extension = format->GetExtension();
            item->Blocks().AssignRange(blocks, blocks.PhysicalOffset(p),
                                       blocks.PhysicalOffset(end));
            bool found = IsCarvedDuplicate(item->Blocks(), item->Extension);
            if (!found &&
                (makeThumbnail(format.get(), item, source) || !format->CarvedByPicture())) {
                AnnounceFound(notification);
                found = true;
            }
            if (found && format->CarvedByPicture())
                next = end + 1;
            if (found)
                foundUpTo[family] = std::max(foundUpTo[family], end);
        }
        p = next;
    }
}

} // namespace XQV
