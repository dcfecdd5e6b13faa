// The files a FAT walk finds: listed ones by their cluster chains, deleted ones gathered
// from free clusters, each checked by its scan format and announced with a thumbnail.
#include "appframe/images/media_types.h"
#include "core/volume/block_stream.h"
#include "host/owned.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/formats/scan_format.h"
#include "recovery/search/search.h"
#include "recovery/thumbnails/item_thumbnail.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace XQV {

namespace {

using host::Owned;

// A found-file notification with a new, empty item of its own.
TXFoundFile newFoundFile(host::Object* sender) {
    return XCore::CreateNotification(host::Construct<TXQVFoundFileAspect>(), sender);
}

QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

void describeItem(TXQVFileItem* item, const TXFileSystemEntry* entry, TXQVFileStatusValue status) {
    item->Status.Include(status);
    item->Extension = extensionOf(entry->Name);
    // A blank name (only an extension left) is left empty, so the scan gives it a made-up
    // one; the file would otherwise be restored hidden as ".JPG".
    item->Name = entry->Name.size() > item->Extension.size() ? entry->Name : QString();
    item->Created = entry->Created;
    item->Modified = entry->Modified;
    item->Accessed = entry->Accessed;
}

void announce(const TXFoundFile& notification, const XMedia::TXSize& info,
              XCore::IXWorker* worker) {
    TakePictureSize(notification->Aspect()->Item, info);
    if (worker)
        worker->NotifyObservers(XCore::Ref<XCore::IXNotification>(notification));
}

} // namespace

void TXQVFATDisk::AddListedFile(TXFileSystemEntry* entry, XCore::TXBlocks& claimed,
                                XCore::IXWorker* worker) {
    const TXFoundFile notification = newFoundFile(this);
    TXQVFileItem* item = notification->Aspect()->Item;
    entry->EntryFlags |= efProcessed;
    const TXBootSector& boot = fat_->BootSector();
    const TXClusterArray& map = fat_->Clusters();
    const int64_t clusterSize = boot.ClusterSize();
    int64_t remaining = entry->Size;
    uint32_t c = entry->FirstCluster, last = 0;
    // A chain that only steps forward cannot meet a cluster twice; once it steps back, the
    // clusters met are remembered so that a loop ends the chain.
    std::vector<uint32_t> ascending;
    std::unordered_set<uint32_t> met;
    std::vector<uint32_t> chain;
    // A chain that runs into a file found before (cross-linked clusters) holds fewer bytes
    // of its own than the file claims.
    while (c != 0 && remaining > 0 && inMap(c) && !isClaimed(c)) {
        chain.push_back(c);
        item->Blocks().Add(boot.ClusterOffset(c), std::min(clusterSize, remaining));
        remaining -= clusterSize;
        last = c;
        if (met.empty())
            ascending.push_back(c);
        else
            met.insert(c);
        const uint32_t next = map.Next(c);
        if (map.State(c) != TXClusterState::clNext || !inMap(next))
            break;
        if (met.empty() && next <= c)
            met.insert(ascending.begin(), ascending.end());
        c = met.contains(next) ? 0 : next;
    }
    if (remaining > 0)
        return; // the chain holds fewer bytes than the file: nothing trustworthy to list
    claimClusters(chain);

    for (const XCore::TXBlock& block : item->Blocks())
        claimed.Add(block);
    // The slack after the file's end belongs to it too.
    claimed.Add(boot.ClusterOffset(last), clusterSize);
    describeItem(item, entry, TXQVFileStatusValue::qvEntry);

    Owned<TXQVScanFormat> format;
    if (const TXQVScanFormatClassEntry* cls = FindScanFormatClass(item->Extension)) {
        format.reset(cls->Create());
        // Its verdict is not wanted here, only the two sizes it fills.
        format->CheckBlocks(fat_->Stream(), item->Blocks());
        item->Width = format->FirstSize();
        item->Height = format->SecondSize();
    }
    finishFile(notification, format.release(), worker);
}

void TXQVFATDisk::finishFile(const TXFoundFile& notification, TXQVScanFormat* format,
                             XCore::IXWorker* worker) {
    if (thumbnails_) {
        thumbnails_->Add(notification, format, fat_->Stream());
        return;
    }
    Owned<TXQVScanFormat> owned(format);
    XMedia::TXSize info;
    if (format)
        MakeItemThumbnail(format, notification->Aspect()->Item, fat_->Stream(), info);
    announce(notification, info, worker);
}

void TXQVFATDisk::withThumbnailPipeline(XCore::IXWorker* worker,
                                        const std::function<void()>& body) {
    TXThumbnailPipeline pipeline([worker](const TXFoundFile& notification,
                                          const XMedia::TXSize& info,
                                          bool) { announce(notification, info, worker); });
    struct Scope {
        TXThumbnailPipeline*& slot;
        ~Scope() { slot = nullptr; }
    } scope{thumbnails_};
    thumbnails_ = &pipeline;
    body();
    pipeline.Flush();
}

void TXQVFATDisk::AddDeletedFile(TXFileSystemEntry* entry, XCore::IXWorker* worker) {
    const TXFoundFile notification = newFoundFile(this);
    TXQVFileItem* item = notification->Aspect()->Item;
    entry->EntryFlags |= efProcessed;
    const TXBootSector& boot = fat_->BootSector();
    uint32_t c = entry->FirstCluster;
    if (!inMap(c) || fat_->Clusters().State(c) != TXClusterState::clAvailable)
        return;
    if (claimed_.size() != fat_->Clusters().Count())
        resetClaims();
    // Entries that share a first cluster share their data: it is walked for the first of
    // them only. An entry that starts inside the run assumed for another is its own file
    // (the other one was fragmented) and is walked as well.
    if (!examinedFirst_.insert(c).second)
        return;
    const int64_t clusterSize = boot.ClusterSize();
    const int64_t clusters = (int64_t(entry->Size) + clusterSize - 1) / clusterSize;
    if (clusters > freeClusters_)
        return; // more than all the free space: no file of that size is left there
    if (clusters > runBudget_)
        return; // the runs walked so far already took twice the free space
    runBudget_ -= clusters;
    // The data is assumed to fill the free clusters from the first one on.
    for (int64_t remaining = entry->Size; remaining > 0;) {
        item->Blocks().Add(boot.ClusterOffset(c), std::min(clusterSize, remaining));
        remaining -= clusterSize;
        if (remaining > 0 && (c = nextFreeCluster(c)) == 0)
            return;
    }

    Owned<XCore::TXBlockStream> data(
        host::Construct<XCore::TXBlockStream>(fat_->Stream(), item->Blocks()));
    Owned<TXSearch> search(host::Construct<TXSearch>());
    search->SetSource(data.get());
    search->Worker = XCore::Ref<XCore::IXWorker>(worker);
    // Clusters that were wiped or never written hold no file.
    const int32_t head = int32_t(std::min<int64_t>(entry->Size, 4096));
    if (search->MatchRun(0x00, head, 0) || search->MatchRun(0xFF, head, 0))
        return;
    describeItem(item, entry, TXQVFileStatusValue::qvDeletedEntry);

    Owned<TXQVScanFormat> format;
    if (const TXQVScanFormatClassEntry* cls = FindScanFormatClass(item->Extension)) {
        format.reset(cls->Create());
        if (!format->Check(search.get(), 0))
            return;
        item->Width = format->FirstSize();
        item->Height = format->SecondSize();
    }
    finishFile(notification, format.release(), worker);
}

} // namespace XQV
