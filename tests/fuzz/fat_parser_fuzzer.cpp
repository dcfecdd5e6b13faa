// The FAT boot-sector and directory parser over arbitrary volumes. An input whose first
// byte is even is the whole volume, boot sector included; an odd one keeps a sound FAT16
// or FAT32 boot sector (bit 1) and the rest of the input is the FAT and the directories,
// so that the map and the directory walk see damaged tables behind a valid boot sector.
// When the boot sector opens, the root directory and every record go through the rules.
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

// 512 B/s, 1 sector per cluster, 1 reserved sector, one FAT; FAT16 with 16 root entries
// and 100 sectors of 1 FAT sector, or FAT32 with 3 FAT sectors over 300 sectors.
QByteArray soundBootSector(bool fat32) {
    QByteArray b(TXBootSector::Size, 0);
    auto put16 = [&b](int at, int v) {
        b[at] = char(v);
        b[at + 1] = char(v >> 8);
    };
    put16(11, 512);
    b[13] = 1;
    put16(14, 1);
    b[16] = 1;
    if (fat32) {
        put16(32, 300);
        put16(36, 3);
        b[44] = 2;
        b.replace(82, 8, "FAT32   ");
    } else {
        put16(17, 16);
        put16(19, 100);
        put16(22, 1);
        b.replace(54, 8, "FAT16   ");
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t inputSize) {
    if (inputSize == 0)
        return 0;
    QByteArray volume(reinterpret_cast<const char*>(input), qsizetype(inputSize));
    if (input[0] & 1)
        volume = soundBootSector(input[0] & 2) + volume.mid(1);
    if (volume.size() < TXBootSector::Size)
        return 0;
    const auto* data = reinterpret_cast<const uint8_t*>(volume.constData());
    const size_t size = size_t(volume.size());
    TXBootSector boot;
    std::memcpy(boot.Bytes.data(), data, TXBootSector::Size);
    auto* stream = new host::MemoryStream(volume);
    TXFAT* fat = host::Construct<TXFAT>();
    fat->SetBootSector(boot);
    if (fat->Open(stream, diskInfoOf(int64_t(size)))) {
        if (fat->KindFacts().RootInCluster) {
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
