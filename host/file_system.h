#pragma once
// What a volume's first sectors say about its file system: the name as the system spells
// it ("FAT", "FAT32", "exFAT", "NTFS"), label, serial, sector and cluster sizes, and the
// cluster counts. Read from the medium itself, so it works for unmounted devices and images.
#include "host/raw_volume.h"

namespace host {

struct FileSystemFacts {
    QString Name;
    QString Label;
    uint32_t Serial = 0;
    uint32_t BytesPerSector = 0;
    uint32_t SectorsPerCluster = 0;
    int64_t TotalClusters = 0;
    int64_t FreeClusters = -1; // -1: not known from the medium
};

// False when the boot sector holds no file system known here (or cannot be read). Without
// CountFree, FreeClusters stays -1 where only a walk over the whole FAT would give it.
bool ReadFileSystemFacts(RawVolume& volume, FileSystemFacts& facts, bool countFree = true);

} // namespace host
