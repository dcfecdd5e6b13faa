#pragma once
// The FAT reader: the boot sector, its kind, and the cluster map built from the first FAT.
#include "recovery/fat/boot_sector.h"
#include "recovery/fat/cluster_map.h"
#include "recovery/fat/file_system.h"

namespace XQV {

class TXFAT : public TXFileSystem {
    X_OBJECT(TXFAT, TXFileSystem)
public:
    TXFatKind FatKind() const { return fatKind_; }
    const TXFatKindFacts& KindFacts() const { return FatKindFacts(fatKind_); }
    const TXBootSector& BootSector() const { return bootSector_; }
    void SetBootSector(const TXBootSector& value) { bootSector_ = value; }
    const TXClusterArray& Clusters() const { return clusters_; }
    TXClusterArray& Clusters() { return clusters_; }

    // Takes the kind from the boot sector set before and builds the cluster map of a
    // FAT16 or FAT32 volume. A boot sector that fails validation, or another kind, leaves
    // an empty map and gives False with the reason recorded. The map never has more
    // records than clusters that start inside the volume. A stream read that raises
    // passes the exception on.
    bool Open(host::Stream* stream, const XCore::TXDiskInfoRecord& diskInfo) override;
    void Reset() override;

protected:
    TXFAT() = default;

private:
    void readFat(uint32_t entries);
    TXFatKind fatKind_ = TXFatKind::None;
    TXBootSector bootSector_;
    TXClusterArray clusters_;
};

// The state and next cluster of one FAT entry of Kind as read.
TXCluster ClusterOfFatEntry(TXFatKind kind, uint32_t entry);

} // namespace XQV
