// The FAT boot-sector and directory parser over arbitrary volumes: the first 512 bytes are
// the boot sector; when it opens, the root directory and every record of the input go
// through the directory-record rules.
#include "host/stream.h"
#include "recovery/fat/dir_record.h"
#include "recovery/fat/fat.h"

#include <cstring>

using namespace XQV;

namespace {

XCore::TXDiskInfoRecord diskInfoOf(int64_t size) {
    XCore::TXDiskInfoRecord info;
    info.DiskSize = size;
    return info;
}

void parseRecords(const uint8_t* data, size_t size) {
    for (size_t at = 0; at + TXDirRecord::Size <= size; at += TXDirRecord::Size) {
        const TXDirRecord r(data + at);
        if (r.IsValidDirEntry() && (r.IsFileEntry() || r.IsFolderEntry())) {
            (void)r.ShortName();
            (void)r.Created();
            (void)r.Modified();
            (void)r.Accessed();
        }
    }
}

// Follows the chain from First within the map, at most once round the map.
void walkChain(const TXFAT& fat, const uint8_t* data, size_t size, uint32_t first) {
    const TXClusterArray& map = fat.Clusters();
    uint32_t steps = 0;
    for (uint32_t c = first; c >= 2 && map.Contains(c) && steps++ < map.Count(); c = map.Next(c)) {
        const int64_t at = fat.BootSector().ClusterOffset(c);
        if (at >= 0 && uint64_t(at) < size)
            parseRecords(data + at,
                         std::min<size_t>(fat.BootSector().ClusterSize(), size - size_t(at)));
        if (map.State(c) != TXClusterState::clNext)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < size_t(TXBootSector::Size))
        return 0;
    TXBootSector boot;
    std::memcpy(boot.Bytes.data(), data, TXBootSector::Size);
    auto* stream =
        new host::MemoryStream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TXFAT* fat = host::Construct<TXFAT>();
    fat->SetBootSector(boot);
    if (fat->Open(stream, diskInfoOf(int64_t(size)))) {
        if (fat->FatKind() == 4) {
            walkChain(*fat, data, size, boot.RootCluster());
        } else if (boot.RootDirOffset() < size) {
            const size_t at = size_t(boot.RootDirOffset());
            parseRecords(data + at, std::min<size_t>(boot.RootDirSize(), size - at));
        }
    }
    parseRecords(data, size);
    fat->Free();
    stream->Free();
    return 0;
}
