#pragma once
// The FAT view of a source: what the file system still tells about its files. Listed files
// are followed through their cluster chains, deleted ones are gathered from the free
// clusters after their first cluster, and free clusters that hold directory records are
// read as lost folders. Every file found is announced to the worker's observers as a
// found-file notification, on the calling thread.
#include "core/base/persistent.h"
#include "core/volume/blocks.h"
#include "core/workers/progress_interfaces.h"
#include "recovery/fat/dir_cluster.h"
#include "recovery/fat/fat.h"
#include "recovery/thumbnails/thumbnail_pipeline.h"

#include <unordered_map>
#include <unordered_set>

namespace XQV {

class TXCustomDiskIO;

class TXQVFATDisk : public XCore::TXPersistent {
    X_OBJECT(TXQVFATDisk, XCore::TXPersistent)
public:
    TXCustomDiskIO* Source() const { return source_; }
    TXFAT* FAT() const { return fat_; }
    TXQVDirClusterList& DirClusters() { return dirClusters_; }
    bool IsValid() const { return valid_; }

    // Resets the FAT reader, forgets the units read and the source.
    void Clear() override;

    // Reads the boot sector of Source (not owned) and, for FAT16 and FAT32, its cluster
    // map. A source whose file system is named and is not a FAT is not read. Fills the
    // source's bytes per sector and cluster size from the boot sector when it has none.
    bool Open(TXCustomDiskIO* source);

    // Reads the directory tree and announces its files: listed ones first, whose bytes
    // (with the slack of their last cluster) are added to Claimed, then deleted ones.
    void WalkTree(XCore::TXBlocks& claimed, XCore::IXWorker* worker);
    // Reads the free clusters that hold directories and announces their files that were not
    // announced yet, all as deleted files.
    void LostFolders(XCore::IXWorker* worker);

    // Reads a unit of Sectors 512-byte sectors at Offset for cluster Index and appends it
    // to DirClusters; its index there, or -1 (nothing read) for Index 0 or when the work
    // was cancelled.
    int ReadDirCluster(uint32_t sectors, uint32_t index, int64_t offset, XCore::IXWorker* worker);
    // Reads the root and every folder under it, depth first, then orders the units by
    // cluster. A cluster is read once at most, and chains end at clusters outside the map,
    // so a damaged directory ends its own walk, never the whole.
    void ReadTree(XCore::IXWorker* worker);
    // Announces a listed file when its chain holds all its bytes.
    void AddListedFile(TXFileSystemEntry* entry, XCore::TXBlocks& claimed, XCore::IXWorker* worker);
    // Announces a deleted file gathered from free clusters when its bytes look like data.
    void AddDeletedFile(TXFileSystemEntry* entry, XCore::IXWorker* worker);
    // Marks the free clusters that hold directory records as lost folders and reads them.
    void FindLostFolders(XCore::IXWorker* worker);

    ~TXQVFATDisk() override;

protected:
    TXQVFATDisk() = default;
    void Initialize() override;

private:
    bool terminated(XCore::IXWorker* worker) const;
    XCore::IXProgress* progressOf(XCore::IXWorker* worker) const;
    bool inMap(uint32_t cluster) const;
    // Announces a found file, with the thumbnail Format draws (Format taken; none without
    // one): through the pipeline while a walk runs, at once otherwise.
    void finishFile(const TXFoundFile& notification, TXQVScanFormat* format,
                    XCore::IXWorker* worker);
    // Runs Body with the pipeline in place and announces everything it queued.
    void withThumbnailPipeline(XCore::IXWorker* worker, const std::function<void()>& body);
    // 1 a lost folder, 0 not one, -1 not one and the end of the source was reached.
    int examineCluster(uint32_t index);
    // The first free cluster above Cluster; 0 when there is none.
    uint32_t nextFreeCluster(uint32_t cluster);
    // Forgets which clusters the files found so far hold and what the deleted entries'
    // runs took, and counts the free clusters.
    void resetClaims();
    // Counts the free clusters (lost folders are not free) and forgets the stretches
    // remembered between them.
    void countFreeClusters();
    bool isClaimed(uint32_t cluster) const {
        return cluster < claimed_.size() && claimed_[cluster];
    }
    void claimClusters(const std::vector<uint32_t>& clusters);

    TXCustomDiskIO* source_ = nullptr;
    TXFAT* fat_ = nullptr;
    TXQVDirClusterList dirClusters_;
    // The directory clusters read by the tree walk.
    std::unordered_set<uint32_t> visited_;
    bool valid_ = false;
    TXThumbnailPipeline* thumbnails_ = nullptr;
    // The clusters of the listed files found in this walk: a chain that meets one is not
    // followed into it (a cross-linked file), so that no byte is listed twice.
    std::vector<bool> claimed_;
    // The first clusters of the deleted entries examined in this walk: entries that share
    // one are walked once.
    std::unordered_set<uint32_t> examinedFirst_;
    int64_t freeClusters_ = 0;
    // The clusters the deleted entries' runs may still step on in this walk: together they
    // take at most twice the free clusters, however many entries lead into the same ones.
    int64_t runBudget_ = 0;
    // The next free cluster after a free one, remembered where a long used stretch lies
    // between: a stretch is stepped over once, not once per run that crosses it.
    std::unordered_map<uint32_t, uint32_t> nextFreeMemo_;
};

} // namespace XQV
