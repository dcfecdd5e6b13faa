/*
 * Recognises exFAT, NTFS and FAT from a volume's first 512 bytes and turns their fields into one
 * set of facts. ReadFileSystemFacts reads the sector once and passes it to the matching reader,
 * which goes back to the volume only for what lies elsewhere: the exFAT label, the FAT32
 * information sector or the FAT itself. A reader returns false for values it cannot use, and the
 * caller's facts then stay unchanged.
 */
#include "host/file_system.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace host {

namespace {

// Built byte by byte, low byte first, so neither alignment nor the host's byte order matters: 00
// 02 gives 512.
uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16;
}
uint64_t u64(const uint8_t* p) {
    return uint64_t(u32(p)) | uint64_t(u32(p + 4)) << 32;
}

bool readExactly(RawVolume& volume, int64_t offset, uint8_t* buffer, int64_t count) {
    int error = 0;
    return volume.ReadAt(offset, buffer, count, error) == count;
}

QString trimmedLabel(const uint8_t* p, int length) {
    QString label = QString::fromLatin1(reinterpret_cast<const char*>(p), length).trimmed();
    // The placeholder that formatting tools write when the volume has no name.
    return label == QLatin1String("NO NAME") ? QString() : label;
}

bool validSectorSize(uint32_t size) {
    return size >= 512 && size <= 4096 && std::has_single_bit(size);
}

// Counts the free entries of the first FAT, read in chunks.
int64_t countFreeFatClusters(RawVolume& volume, int64_t fatOffset, int bits, int64_t clusters) {
    // Two entries precede the first cluster's, and two spare bytes cover the rounding and the
    // 16-bit load of the last FAT12 entry: 101 clusters give 154 + 2 = 156 bytes, and entry 102 is
    // loaded from bytes 153 and 154.
    const int64_t fatBytes = (clusters + 2) * bits / 8 + 2;
    constexpr int64_t chunk = 1 << 20;
    std::vector<uint8_t> fat;
    int64_t free = 0;
    if (bits == 12) {
        fat.resize(size_t(fatBytes));
        if (!readExactly(volume, fatOffset, fat.data(), fatBytes))
            return -1;
        for (int64_t n = 2; n < clusters + 2; ++n) {
            // Two entries share three bytes: entry 2 is the low 12 bits at byte 3, entry 3 the
            // high 12 bits at byte 4.
            const uint16_t v = u16(&fat[size_t(n * 3 / 2)]);
            free += ((n & 1) ? v >> 4 : v & 0xFFF) == 0;
        }
        return free;
    }
    const int entry = bits / 8;
    fat.resize(size_t(chunk));
    int64_t n = 0;
    for (int64_t at = 0; n < clusters + 2; at += chunk) {
        // The chunk size is a multiple of both entry sizes, so no entry is split between two
        // reads.
        const int64_t count = std::min(chunk, (clusters + 2 - n) * entry);
        if (!readExactly(volume, fatOffset + at, fat.data(), count))
            return -1;
        for (int64_t i = 0; i < count; i += entry, ++n) {
            // The top four bits of a FAT32 entry are reserved and do not make a cluster used.
            const uint32_t v =
                entry == 2 ? u16(&fat[size_t(i)]) : u32(&fat[size_t(i)]) & 0x0FFFFFFF;
            // Entries 0 and 1 stand for no cluster.
            free += n >= 2 && v == 0;
        }
    }
    return free;
}

// The free count that FAT32 keeps in its information sector, when it is set and plausible.
int64_t fsInfoFreeClusters(RawVolume& volume, const uint8_t* b, uint32_t bps, int64_t clusters) {
    const uint16_t sector = u16(b + 48);
    uint8_t info[512];
    if (sector == 0 || sector == 0xFFFF ||
        !readExactly(volume, int64_t(sector) * bps, info, sizeof info))
        return -1;
    if (u32(info) != 0x41615252 || u32(info + 484) != 0x61417272)
        return -1;
    const uint32_t free = u32(info + 488);
    // An unknown count is stored as 0xFFFFFFFF, which exceeds any possible cluster count and so
    // gives -1.
    return free <= clusters ? int64_t(free) : -1;
}

bool readFat(RawVolume& volume, const uint8_t* b, FileSystemFacts& f, bool countFree) {
    const uint32_t bps = u16(b + 11), spc = b[13], reserved = u16(b + 14), fats = b[16];
    const uint32_t rootEntries = u16(b + 17);
    const int64_t totalSectors = u16(b + 19) ? u16(b + 19) : u32(b + 32);
    const int64_t fatSectors = u16(b + 22) ? u16(b + 22) : u32(b + 36);
    if (!validSectorSize(bps) || spc == 0 || !std::has_single_bit(spc) || reserved == 0 ||
        fats == 0 || fatSectors == 0 || totalSectors == 0)
        return false;
    // Rounded up to whole sectors: 512 entries of 32 bytes fill 32 sectors of 512 bytes, and 0
    // entries give 0.
    const int64_t rootSectors = (int64_t(rootEntries) * 32 + bps - 1) / bps;
    const int64_t dataSectors = totalSectors - (reserved + fats * fatSectors + rootSectors);
    if (dataSectors <= 0)
        return false;
    const int64_t clusters = dataSectors / spc;
    // The layout of the boot record follows the zero 16-bit FAT size, not the cluster count.
    const bool fat32 = u16(b + 22) == 0;
    // The count of clusters decides the FAT width, as the FAT layout prescribes.
    const int bits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
    const int ext = fat32 ? 64 : 36; // start of the extended boot record
    f.Name = bits == 32 ? QStringLiteral("FAT32") : QStringLiteral("FAT");
    if (b[ext + 2] == 0x29) {
        f.Serial = u32(b + ext + 3);
        f.Label = trimmedLabel(b + ext + 7, 11);
    }
    f.BytesPerSector = bps;
    f.SectorsPerCluster = spc;
    f.TotalClusters = clusters;
    f.FreeClusters = bits == 32 ? fsInfoFreeClusters(volume, b, bps, clusters) : -1;
    // A FAT too small for its clusters belongs to a damaged volume: its count means nothing.
    if (countFree && f.FreeClusters < 0 && fatSectors * bps >= (clusters + 2) * bits / 8)
        f.FreeClusters = countFreeFatClusters(volume, int64_t(reserved) * bps, bits, clusters);
    return true;
}

// The label sits in the root directory, whose first cluster is enough to find it.
QString exfatLabel(RawVolume& volume, const uint8_t* b, uint32_t bps, uint32_t clusterSize) {
    const int64_t heap = int64_t(u32(b + 88)) * bps;
    const uint32_t root = u32(b + 96);
    if (root < 2)
        return QString();
    // A cluster may be as large as 32 MiB; the cap keeps the buffer to 1 MiB.
    std::vector<uint8_t> dir(std::min<uint32_t>(clusterSize, 1 << 20));
    // Clusters are numbered from 2, so root 5 starts three clusters into the heap.
    if (!readExactly(volume, heap + int64_t(root - 2) * clusterSize, dir.data(),
                     int64_t(dir.size())))
        return QString();
    for (size_t at = 0; at + 32 <= dir.size(); at += 32) {
        const uint8_t* e = &dir[at];
        if (e[0] == 0)
            break;
        if (e[0] == 0x83) {
            const int count = std::min<int>(e[1], 11);
            char16_t name[11];
            for (int i = 0; i < count; ++i)
                name[i] = char16_t(u16(e + 2 + 2 * i));
            return QString::fromUtf16(name, count);
        }
    }
    return QString();
}

bool readExfat(RawVolume& volume, const uint8_t* b, FileSystemFacts& f) {
    const uint32_t sectorShift = b[108], clusterShift = b[109];
    // These limits keep a cluster at 2^25 bytes or less, so the shifts and the product below fit
    // in 32 bits.
    if (sectorShift < 9 || sectorShift > 12 || clusterShift > 25 - sectorShift)
        return false;
    f.Name = QStringLiteral("exFAT");
    f.BytesPerSector = 1u << sectorShift;
    f.SectorsPerCluster = 1u << clusterShift;
    f.TotalClusters = u32(b + 92);
    f.Serial = u32(b + 100);
    f.Label = exfatLabel(volume, b, f.BytesPerSector, f.BytesPerSector * f.SectorsPerCluster);
    return true;
}

// NTFS keeps its label outside the boot sector, so Label stays empty here and ListDrives falls
// back to the udev one.
bool readNtfs(const uint8_t* b, FileSystemFacts& f) {
    const uint32_t bps = u16(b + 11);
    const uint8_t raw = b[13];
    // Above 0x80 the byte holds a negated exponent: 0xF4 is 244, and 256 - 244 = 12 gives 4096
    // sectors.
    const uint32_t spc = raw <= 0x80 ? raw : 1u << std::min(256 - raw, 31);
    if (!validSectorSize(bps) || spc == 0)
        return false;
    f.Name = QStringLiteral("NTFS");
    f.BytesPerSector = bps;
    f.SectorsPerCluster = spc;
    f.TotalClusters = int64_t(u64(b + 40) / spc);
    f.Serial = u32(b + 72);
    return true;
}

} // namespace

bool ReadFileSystemFacts(RawVolume& volume, FileSystemFacts& facts, bool countFree) {
    uint8_t b[512];
    if (volume.Size() < 512 || !readExactly(volume, 0, b, sizeof b))
        return false;
    FileSystemFacts f;
    bool known = false;
    // An NTFS boot sector also starts with a jump and ends in 55 AA, so the names are tested
    // before the looser FAT check.
    if (std::memcmp(b + 3, "EXFAT   ", 8) == 0)
        known = readExfat(volume, b, f);
    else if (std::memcmp(b + 3, "NTFS    ", 8) == 0)
        known = readNtfs(b, f);
    else if (b[510] == 0x55 && b[511] == 0xAA && (b[0] == 0xEB || b[0] == 0xE9))
        known = readFat(volume, b, f, countFree);
    if (known)
        facts = f;
    return known;
}

} // namespace host
