#pragma once
// One directory unit read from a FAT volume (a cluster, or the FAT16 root area) with the
// entries found in it, and the list of the units a walk has read.
#include "core/base/object_list.h"
#include "recovery/fat/file_system.h"

namespace XQV {

enum : uint8_t {
    dcDotFirst = 0x01,   // the unit starts with a dot entry
    dcFromRoot = 0x02,   // reached from the root directory
    dcLostFolder = 0x04, // a free cluster that holds a directory
};

class TXQVDirClusterObject : public XCore::TXObject {
    X_OBJECT(TXQVDirClusterObject, XCore::TXObject)
public:
    int32_t Cluster = 0;           // 1 stands for the FAT16 root directory area
    TXFileSystemEntryList Entries; // in on-disk order
    uint8_t ClusterFlags = 0;

protected:
    explicit TXQVDirClusterObject(int32_t cluster = 0) : Cluster(cluster) {}
};

class TXQVDirClusterList : public XCore::TXObjectList<TXQVDirClusterObject> {
public:
    TXQVDirClusterList() : XCore::TXObjectList<TXQVDirClusterObject>(true) {}
    // Orders the units by cluster, ascending; equal clusters keep their order.
    void SortByCluster();
    // The number of entries in all units.
    int EntryCount() const;
};

} // namespace XQV
