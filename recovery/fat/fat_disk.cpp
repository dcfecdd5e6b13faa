/*
 * Finds the files of a FAT volume through its directories, then looks for lost directories in free
 * clusters. Open reads the boot sector and has the cluster map built, on which all later steps
 * rely. WalkTree collects directory units in dirClusters_ through ReadTree and hands on their
 * listed and deleted files. LostFolders adds units found in free clusters and gathers the entries
 * not yet processed. Both work with the same claims, run budget and memo of free clusters, which
 * must be renewed when cluster states change.
 */
#include "recovery/fat/fat_disk.h"

#include "core/app/core_app.h"
#include "core/container/safe_reads.h"
#include "core/errors/thread_errors.h"
#include "core/workers/progress_section.h"
#include "core/workers/worker_progress.h"
#include "host/owned.h"
#include "recovery/fat/dir_record.h"
#include "recovery/sources/disk_io.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace XQV {

X_DEFINE_CLASS(TXQVFATDisk)

namespace {

constexpr int kSector = 512;
// 512 / 32 = 16 records, with no remainder, so a record never crosses a sector boundary.
constexpr int kRecordsPerSector = kSector / TXDirRecord::Size;

using TXSector = std::array<uint8_t, kSector>;

using host::Owned;

// A deleted folder gets the folder class and both flags, so code that wants live folders must test
// efDeleted as well.
TXFileSystemEntry* newEntry(const TXDirRecord& record, bool highWord) {
    const bool folder = record.IsFolderEntry();
    TXFileSystemEntry* entry =
        folder ? host::Construct<TXFileSystemFolderEntry>() : host::Construct<TXFileSystemEntry>();
    entry->Size = record.FileSize();
    entry->Created = record.Created();
    entry->Modified = record.Modified();
    entry->Accessed = record.Accessed();
    entry->FirstCluster = record.FirstCluster(highWord);
    if (folder)
        entry->EntryFlags |= efFolder;
    if (record.IsDeleted())
        entry->EntryFlags |= efDeleted;
    entry->Name = record.ShortName();
    return entry;
}

// Restores the error record after a refusal that is an answer, not a failure.
void restoreThreadError(const XCore::TXErrorData& before) {
    // An earlier error is put back with all its parts; if there was none, the record is cleared.
    if (before.Code == XCore::xecNone)
        XCore::ClearThreadError();
    else
        XCore::SetThreadError(before.Code, before.SysCode, before.Text);
}

} // namespace

void TXQVFATDisk::Initialize() {
    inherited::Initialize();
    fat_ = host::Construct<TXFAT>();
}

TXQVFATDisk::~TXQVFATDisk() {
    // The reader is created in Initialize and not in a constructor, so it may still be null here
    // and in Clear.
    if (fat_)
        fat_->Free();
}

void TXQVFATDisk::Clear() {
    inherited::Clear();
    if (fat_)
        fat_->Reset();
    dirClusters_.Clear();
    visited_.clear();
    claimed_.clear();
    examinedFirst_.clear();
    nextFreeMemo_.clear();
    // The source is only let go, not freed.
    source_ = nullptr;
    valid_ = false;
}

bool TXQVFATDisk::Open(TXCustomDiskIO* source) {
    Clear();
    source_ = source;
    // If no sector can be read, these defaults still give the disk info below nonzero sizes, 512
    // bytes for both sector and cluster.
    TXBootSector boot = TXBootSector::Defaults();
    bool result = false;
    XCore::TXDiskInfoRecord& info = source->MutableDiskInfo();
    host::Stream* stream = source->GetStream();
    const QString& name = info.FileSystemName;
    // The name can only rule a volume out. An empty name, or one containing "FAT", leaves the
    // decision to the type text in the boot sector.
    if (stream && (name.isEmpty() || name.contains(QLatin1String("FAT")))) {
        TXSector bytes{};
        if (XCore::SafeReadAt(stream, bytes.data(), kSector, 0)) {
            std::copy(bytes.begin(), bytes.end(), boot.Bytes.begin());
            result = FatKindFacts(boot.Kind()).Walked;
        }
    }
    // info refers to the source's own record, so the sizes filled in here stay with the source.
    // Values it already has are kept.
    if (info.BytesPerSector == 0)
        info.BytesPerSector = boot.BytesPerSector();
    if (info.ClusterSize == 0)
        info.ClusterSize = boot.ClusterSize();
    fat_->SetBootSector(boot);
    if (result) {
        const XCore::TXErrorData before = XCore::GetThreadError();
        try {
            result = fat_->Open(stream, info);
            // A boot sector the reader refuses means "not a FAT volume": the volume is
            // carved whole, and the refusal must not end the scan as a failure.
            if (!result)
                restoreThreadError(before);
        } catch (...) {
            // A FAT that cannot be read is no FAT to walk: the volume is carved whole, and the
            // scan's outcome is the carve's. A read failure keeps the code it recorded.
            result = false;
        }
        // An exception in the middle of reading the table leaves a partly filled map; emptying it
        // makes inMap refuse every cluster.
        if (!result)
            fat_->Clusters().Clear();
    }
    valid_ = result;
    return result;
}

// Without a worker, only the end of the application stops the work.
bool TXQVFATDisk::terminated(XCore::IXWorker* worker) const {
    return XCore::IsAppTerminated() || (worker && worker->GetTerminated());
}

XCore::IXProgress* TXQVFATDisk::progressOf(XCore::IXWorker* worker) const {
    if (worker)
        if (XCore::IXProgress* progress = worker->GetProgress().get())
            return progress;
    // The shared empty progress spares the callers a null check.
    return XCore::SharedEmptyProgress();
}

bool TXQVFATDisk::inMap(uint32_t cluster) const {
    return cluster >= 2 && fat_->Clusters().Contains(cluster);
}

// Adds one directory unit to dirClusters_ and returns its index, or -1 for cluster 0 or when
// terminated. A failed sector read only ends the unit early: what was read up to then is kept, and
// the unit is added even without entries.
int TXQVFATDisk::ReadDirCluster(uint32_t sectors, uint32_t index, int64_t offset,
                                XCore::IXWorker* worker) {
    if (index == 0 || terminated(worker))
        return -1;
    Owned<TXQVDirClusterObject> unit(host::Construct<TXQVDirClusterObject>(int32_t(index)));
    const TXClusterArray& map = fat_->Clusters();
    if (map.Contains(index) && map.State(index) == TXClusterState::clAvailableFolder)
        unit->ClusterFlags |= dcLostFolder;
    const bool highWord = fat_->KindFacts().ClusterHighWord;
    TXSector sector;
    bool ended = false;
    for (uint32_t s = 0; s < sectors && !ended; ++s) {
        sector.fill(0);
        if (!XCore::SafeReadAt(fat_->Stream(), sector.data(), kSector,
                               offset + int64_t(kSector) * s))
            break;
        if (s == 0 && sector[0] == '.')
            unit->ClusterFlags |= dcDotFirst;
        for (int r = 0; r < kRecordsPerSector; ++r) {
            const uint8_t* bytes = sector.data() + r * TXDirRecord::Size;
            const TXDirRecord record(bytes);
            // A zero first byte marks the end of the directory, and an invalid record is treated
            // the same way, so stale data behind it yields no entries.
            if (!record.IsValidDirEntry() || record.FirstByte() == 0) {
                ended = true;
                break;
            }
            // Dot entries, long-name records and files of size 0 are valid and do not end the
            // unit, but they get no entry.
            if (record.IsFileEntry() || record.IsFolderEntry())
                unit->Entries.Add(newEntry(record, highWord));
        }
    }
    return dirClusters_.Add(unit.release());
}

void TXQVFATDisk::ReadTree(XCore::IXWorker* worker) {
    visited_.clear();
    const TXBootSector& boot = fat_->BootSector();
    // The first clusters of the folder chains still to read, taken from the top; a unit's
    // folders are pushed in reverse so that they are read in their on-disk order. No
    // recursion: a damaged tree may be as deep as the volume has clusters.
    std::vector<uint32_t> pending;
    const auto visit = [&](int unitIndex) {
        TXQVDirClusterObject* unit = dirClusters_.Items(unitIndex);
        unit->ClusterFlags |= dcFromRoot;
        for (int i = unit->Entries.Count() - 1; i >= 0; --i) {
            const TXFileSystemEntry* entry = unit->Entries.Items(i);
            // Deleted folders are not followed, nor are folders without a first cluster.
            if ((entry->EntryFlags & efFolder) && !(entry->EntryFlags & efDeleted) &&
                entry->FirstCluster != 0)
                pending.push_back(entry->FirstCluster);
        }
    };
    if (fat_->KindFacts().RootInCluster) {
        const uint32_t root = boot.RootCluster();
        // A root cluster outside the map, possible when the map was cut to the volume's real size,
        // is replaced by cluster 2.
        pending.push_back(inMap(root) ? root : 2);
    } else {
        // The fixed root area is read as a single unit under number 1: 512 root entries make 512 /
        // 16 = 32 sectors.
        const int unit = ReadDirCluster(boot.MaxRootEntries() / kRecordsPerSector, 1,
                                        int64_t(boot.RootDirOffset()), worker);
        if (unit >= 0)
            visit(unit);
    }
    // Counted in units of 512 bytes whatever the volume's sector size: a cluster of 4096 bytes
    // gives 8.
    const uint32_t sectors = boot.ClusterSize() / kSector;
    while (!pending.empty() && !terminated(worker)) {
        const uint32_t first = pending.back();
        pending.pop_back();
        // A chain ends at a cluster outside the map and at one read before (a loop, or a
        // folder pointing at one of its ancestors).
        for (uint32_t c = first; inMap(c) && !visited_.contains(c) && !terminated(worker);) {
            visited_.insert(c);
            const int unit = ReadDirCluster(sectors, c, boot.ClusterOffset(c), worker);
            if (unit < 0)
                break;
            visit(unit);
            // Next holds a cluster only in state clNext. A folder whose first cluster has any
            // other state is therefore read as that one cluster.
            if (fat_->Clusters().State(c) != TXClusterState::clNext)
                break;
            c = fat_->Clusters().Next(c);
        }
    }
    // Sorting comes last because visit works with indexes into the list, which sorting changes.
    dirClusters_.SortByCluster();
}

// Starts the accounting anew for the current map. The free clusters have to be counted before the
// budget, which is twice their number, can be set.
void TXQVFATDisk::resetClaims() {
    const TXClusterArray& map = fat_->Clusters();
    claimed_.assign(map.Count(), false);
    examinedFirst_.clear();
    countFreeClusters();
    runBudget_ = 2 * freeClusters_;
}

void TXQVFATDisk::countFreeClusters() {
    const TXClusterArray& map = fat_->Clusters();
    freeClusters_ = 0;
    for (uint32_t c = 2; c < map.Count(); ++c)
        freeClusters_ += map.State(c) == TXClusterState::clAvailable;
    // The remembered gaps depend on the cluster states, so they are dropped whenever the free
    // clusters are counted again.
    nextFreeMemo_.clear();
}

void TXQVFATDisk::claimClusters(const std::vector<uint32_t>& clusters) {
    for (uint32_t c : clusters)
        if (c < claimed_.size())
            claimed_[c] = true;
}

void TXQVFATDisk::WalkTree(XCore::TXBlocks& claimed, XCore::IXWorker* worker) {
    XCore::IXProgress* progress = progressOf(worker);
    resetClaims();
    {
        // The inner block closes the section of 10 before the one of 90 is opened.
        XCore::TXProgressSectionGuard section(progress, 10);
        ReadTree(worker);
    }
    if (terminated(worker))
        return;
    XCore::TXProgressSectionGuard section(progress, 90);
    // Each entry is stepped once in each of the two passes, and the extra 1 keeps the maximum
    // above zero: 300 entries give 601, none give 1.
    progress->SetMax(uint32_t(2 * dirClusters_.EntryCount() + 1));
    withThumbnailPipeline(worker, [&] {
        // The first pass takes the listed files of all units and the second the deleted ones, so
        // no deleted file is handled before a listed one. Folders only move the progress.
        for (int pass = 0; pass < 2; ++pass)
            for (int u = 0; u < dirClusters_.Count() && !terminated(worker); ++u) {
                TXFileSystemEntryList& entries = dirClusters_.Items(u)->Entries;
                for (int i = 0; i < entries.Count() && !terminated(worker); ++i) {
                    TXFileSystemEntry* entry = entries.Items(i);
                    const bool file = !(entry->EntryFlags & efFolder);
                    const bool deleted = entry->EntryFlags & efDeleted;
                    if (file && pass == 0 && !deleted)
                        AddListedFile(entry, claimed, worker);
                    else if (file && pass == 1 && deleted)
                        AddDeletedFile(entry, worker);
                    progress->Step();
                }
            }
    });
}

// Returns 1 when every record examined may stand in a directory, 0 when one may not, and -1 when a
// sector cannot be read in full. It is stricter than ReadDirCluster, which keeps the entries
// before the first invalid record.
int TXQVFATDisk::examineCluster(uint32_t index) {
    const TXBootSector& boot = fat_->BootSector();
    const int64_t offset = boot.ClusterOffset(index);
    TXSector sector;
    for (uint32_t s = 0; s < boot.SectorsPerCluster(); ++s) {
        sector.fill(0);
        if (!XCore::SafeReadAt(fat_->Stream(), sector.data(), kSector,
                               offset + int64_t(kSector) * s))
            return -1;
        // Empty records count as valid, so without this test a cluster of zeros would pass as a
        // directory.
        if (s == 0 && TXDirRecord(sector.data()).IsEmpty())
            return 0;
        for (int r = 0; r < kRecordsPerSector; ++r)
            if (!TXDirRecord(sector.data() + r * TXDirRecord::Size).IsValidDirEntry())
                return 0;
    }
    return 1;
}

void TXQVFATDisk::FindLostFolders(XCore::IXWorker* worker) {
    XCore::IXProgress* progress = progressOf(worker);
    TXClusterArray& map = fat_->Clusters();
    const uint32_t count = map.Count();
    const TXBootSector& boot = fat_->BootSector();
    int percent = -1;
    for (uint32_t i = 0; i < count; ++i) {
        // Progress is reported only when the rounded percentage changes; the initial -1 makes the
        // first cluster report 0. An empty map never enters the loop, so count is not zero here.
        const int now = int(std::lround(100.0 * i / count));
        if (now != percent)
            progress->SetPercent(uint8_t(percent = now));
        if (terminated(worker))
            break;
        if (i < 2 || map.State(i) != TXClusterState::clAvailable)
            continue;
        try {
            const int found = examineCluster(i);
            if (found < 0)
                break; // the rest of the map lies past the end of the source
            if (found == 1) {
                // The state must be set before the read, because ReadDirCluster takes dcLostFolder
                // from it.
                map.SetState(i, TXClusterState::clAvailableFolder);
                ReadDirCluster(boot.ClusterSize() / kSector, i, boot.ClusterOffset(i), worker);
            }
        } catch (...) {
            // A cluster that cannot be examined is no lost folder; the search goes on unless
            // the policy says otherwise for the code recorded (a medium that is gone).
            XCore::CheckThreadError();
        }
    }
}

void TXQVFATDisk::LostFolders(XCore::IXWorker* worker) {
    XCore::IXProgress* progress = progressOf(worker);
    {
        XCore::TXProgressSectionGuard section(progress, 50);
        FindLostFolders(worker);
    }
    if (terminated(worker))
        return;
    XCore::TXProgressSectionGuard section(progress, 50);
    progress->SetMax(uint32_t(1 + dirClusters_.EntryCount()));
    // Claims left by WalkTree are kept as long as they fit the map; otherwise the accounting
    // starts afresh.
    if (claimed_.size() != fat_->Clusters().Count())
        resetClaims();
    // The lost folders found are no longer free clusters.
    countFreeClusters();
    // The budget can only shrink here: with 900 left and 400 clusters still free, it becomes
    // min(900, 800) = 800.
    runBudget_ = std::min(runBudget_, 2 * freeClusters_);
    // A lost folder's chain is unknown, so its listed entries are gathered as deleted ones.
    withThumbnailPipeline(worker, [&] {
        for (int u = 0; u < dirClusters_.Count() && !terminated(worker); ++u) {
            TXFileSystemEntryList& entries = dirClusters_.Items(u)->Entries;
            for (int i = 0; i < entries.Count() && !terminated(worker); ++i) {
                TXFileSystemEntry* entry = entries.Items(i);
                // The units of the tree walk are still in the list, so entries already marked
                // efProcessed are passed over.
                if (!(entry->EntryFlags & (efProcessed | efFolder)))
                    AddDeletedFile(entry, worker);
                progress->Step();
            }
        }
    });
}

// Returns the nearest free cluster after the given one, without wrapping round to the start. 0
// means there is none, which is unambiguous since cluster 0 is reserved.
uint32_t TXQVFATDisk::nextFreeCluster(uint32_t cluster) {
    // Stretches shorter than this are stepped over each time; longer ones are remembered.
    constexpr uint32_t kRememberedStretch = 64;
    if (const auto known = nextFreeMemo_.find(cluster); known != nextFreeMemo_.end())
        return known->second;
    const TXClusterArray& map = fat_->Clusters();
    uint32_t next = 0;
    for (uint32_t c = cluster + 1; c < map.Count(); ++c)
        if (map.State(c) == TXClusterState::clAvailable) {
            next = c;
            break;
        }
    // From cluster 100, a next free cluster at 200 is remembered (100 > 64), while one at 130 is
    // searched for again. Without a next one, the stretch is measured to the end of the map, and
    // the 0 is remembered too.
    if ((next == 0 ? map.Count() : next) - cluster > kRememberedStretch)
        nextFreeMemo_.emplace(cluster, next);
    return next;
}

} // namespace XQV
