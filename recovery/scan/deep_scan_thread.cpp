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
#include "recovery/thumbnails/thumbnail_pipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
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

void TXQVDeepScanThread::CarveBlocks(host::Stream* source, const TXBlocks& blocks) {
    if (blocks.IsEmpty())
        return;
    TXScanPatterns patterns;
    TXPatternOfSignature patternOfSignature{};
    BuildScanPatterns(AllScanFormatsMask(), patterns, patternOfSignature);
    int64_t longest = 0;
    for (const QByteArray& pattern : patterns)
        longest = std::max<int64_t>(longest, pattern.size());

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
    using FoundUpTo = std::array<int64_t, 256>;
    // A stretch to carve: candidates from First to Last, with the ends found before it.
    // Inside a picture whose drawing failed (AfterFailedPicture), the files found are drawn
    // in place: candidates there often share that picture's far end, and copying each of
    // them whole for its drawing would cost the stretch once per candidate.
    struct Stretch {
        int64_t First = 0;
        int64_t Last = 0;
        FoundUpTo Found{};
        bool AfterFailedPicture = false;
    };
    // A carved file waiting for its thumbnail, in the pipeline's order. A picture that is its
    // own proof (CarvedByPicture) is taken as found while it is drawn, so the carve goes on
    // after its end; when the drawing fails, the stretch after its start is carved again,
    // with the ends known when it was met.
    struct Drawing {
        bool ProvedByPicture = false;
        Stretch Inside;
    };
    std::deque<Drawing> drawings;
    std::deque<Stretch> stretches;
    TXThumbnailPipeline thumbnails(
        [&](const TXFoundFile& notification, const XMedia::TXSize& info, bool made) {
            Drawing drawing = std::move(drawings.front());
            drawings.pop_front();
            if (!made && drawing.ProvedByPicture) {
                if (drawing.Inside.First <= drawing.Inside.Last) {
                    drawing.Inside.AfterFailedPicture = true;
                    stretches.push_back(std::move(drawing.Inside));
                }
                return;
            }
            TakePictureSize(notification->Aspect()->Item, info);
            AnnounceFound(notification);
        });

    const auto carveStretch = [&](Stretch& stretch) {
        FoundUpTo& foundUpTo = stretch.Found;
        int64_t p = stretch.First;
        while (p >= 0 && p <= stretch.Last && !Stopped()) {
            search->SetCopyTo(nullptr);
            int32_t index = -1;
            const int64_t limit = stretch.Last > std::numeric_limits<int64_t>::max() - longest
                                      ? std::numeric_limits<int64_t>::max()
                                      : stretch.Last + longest;
            p = search->FindFirstPattern(patterns, index, p, limit, 0, 512);
            if (p < 0 || p > stretch.Last || Worker()->GetTerminated())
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
                const bool byPicture = format->CarvedByPicture();
                if (!IsCarvedDuplicate(item->Blocks(), item->Extension)) {
                    drawings.push_back(Drawing{byPicture, Stretch{next, end, foundUpTo}});
                    if (stretch.AfterFailedPicture)
                        thumbnails.AddDrawnInPlace(notification, format.release(), source);
                    else
                        thumbnails.Add(notification, format.release(), source);
                }
                if (byPicture)
                    next = end + 1;
                foundUpTo[family] = std::max(foundUpTo[family], end);
            }
            p = next;
        }
    };

    FoundUpTo none;
    none.fill(-1);
    stretches.push_back(Stretch{0, std::numeric_limits<int64_t>::max(), none});
    while (!stretches.empty() && !Stopped()) {
        Stretch stretch = std::move(stretches.front());
        stretches.pop_front();
        // The walks' chains assume candidates that only move forward; what the end search
        // learnt holds for any candidate.
        search->Memo().ForgetChains();
        carveStretch(stretch);
        // The verdicts still out may give stretches to carve again.
        if (stretches.empty())
            thumbnails.Flush();
    }
    // What was found before a stop is listed too.
    thumbnails.Flush();
}

} // namespace XQV
