/*
 * Builds the cluster map of a volume from its first FAT copy. The boot sector has to be set before
 * Open, which takes the kind and geometry from it, validates them against the real volume size and
 * limits the number of entries. readFat then reads the table in parts and ClusterOfFatEntry turns
 * each raw entry into a state and a next cluster.
 */
#include "recovery/fat/fat.h"

#include "core/errors/thread_errors.h"
#include "host/stream.h"

#include <algorithm>
#include <vector>

namespace XQV {

X_DEFINE_CLASS(TXFAT)

TXCluster ClusterOfFatEntry(TXFatKind kind, uint32_t entry) {
    const TXFatKindFacts& facts = FatKindFacts(kind);
    if (entry == 0)
        return {0, TXClusterState::clAvailable};
    if (entry == facts.BadMark)
        return {0, TXClusterState::clBad};
    if (entry >= facts.LastMarkFrom && entry <= facts.LastMarkTo)
        return {0, TXClusterState::clLast};
    // Any other value counts as a link, even one beyond the map, so whoever follows Next must
    // check it with Contains.
    return {entry, TXClusterState::clNext};
}

bool TXFAT::Open(host::Stream* stream, const XCore::TXDiskInfoRecord& diskInfo) {
    // Cleared first, so that a refusal below does not leave the map of an earlier volume.
    clusters_.Clear();
    TXFileSystem::Open(stream, diskInfo);
    const int64_t diskSize = diskInfo.DiskSize;
    fatKind_ = bootSector_.Kind();
    if (!KindFacts().Walked) {
        XCore::SetThreadError(XCore::xecRefused, 0, QStringLiteral("boot sector: file system"));
        return false;
    }
    // The volume's real size bounds the map, whatever the boot sector claims.
    const int64_t volume =
        diskSize > 0 ? std::min<int64_t>(diskSize, stream->Size()) : stream->Size();
    if (!bootSector_.Validate(volume))
        return false;
    // Rounded up, so that a last cluster cut off by the volume's end still counts: 80000 bytes of
    // data in clusters of 4096 give 20 clusters, and the map gets at most 22 records.
    const uint64_t present =
        (uint64_t(volume) - bootSector_.DataOffset() + bootSector_.ClusterSize() - 1) /
        bootSector_.ClusterSize();
    readFat(uint32_t(std::min<uint64_t>(bootSector_.FatEntries(), present + 2)));
    return true;
}

void TXFAT::readFat(uint32_t entries) {
    clusters_.Resize(entries);
    clusters_.Set(0, {0, TXClusterState::clStart});
    clusters_.Set(1, {0, TXClusterState::clStart});
    const int width = KindFacts().EntryBits / 8;
    Stream()->Seek(int64_t(bootSector_.FatOffset(0)), host::SeekOrigin::Beginning);
    // Read in parts; a short read leaves the rest of the map free.
    std::vector<uint8_t> chunk(size_t(1) << 20);
    // The part size is a multiple of 2 and of 4, so no entry is split between two parts.
    const uint32_t perChunk = uint32_t(chunk.size()) / uint32_t(width);
    for (uint32_t first = 0; first < entries; first += perChunk) {
        const uint32_t want = std::min(perChunk, entries - first);
        // Dividing by the width drops an entry that was read only in part.
        const qint64 got = Stream()->Read(chunk.data(), qint64(want) * width) / width;
        for (uint32_t i = 0; i < uint32_t(std::max<qint64>(got, 0)); ++i) {
            const uint32_t index = first + i;
            if (index < 2)
                continue;
            const uint8_t* p = chunk.data() + size_t(i) * width;
            uint32_t entry = p[0] | uint32_t(p[1]) << 8;
            if (width == 4)
                entry |= uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            clusters_.Set(index, ClusterOfFatEntry(fatKind_, entry));
        }
        if (got < want)
            break;
    }
}

void TXFAT::Reset() {
    TXFileSystem::Reset();
    fatKind_ = TXFatKind::None;
    bootSector_ = TXBootSector();
    clusters_.Clear();
}

} // namespace XQV
