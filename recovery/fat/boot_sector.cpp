/*
 * Derives the layout of a FAT volume from the raw bytes of its boot sector. Kind matches the type
 * text, and values that depend on it, such as SectorsPerFat, look it up again on each call because
 * nothing is cached. Offsets add up from the reserved sectors over the FAT copies and the root
 * area to the data, and FatEntries counts the clusters from there. Validate stops at the first
 * field it refuses.
 */
#include "recovery/fat/boot_sector.h"

#include "core/errors/thread_errors.h"

#include <bit>

namespace XQV {

namespace {

// The 8 bytes at Offset without the blanks around them.
bool typeTextIs(const std::array<uint8_t, TXBootSector::Size>& bytes, int offset,
                const char* text) {
    int first = offset, last = offset + 8;
    while (first < last && bytes[size_t(first)] == ' ')
        ++first;
    while (last > first && bytes[size_t(last - 1)] == ' ')
        --last;
    // The text must fill the trimmed field exactly: a field that merely starts with it does not
    // match.
    int i = 0;
    for (; text[i] != 0; ++i)
        if (first + i >= last || bytes[size_t(first + i)] != uint8_t(text[i]))
            return false;
    return first + i == last;
}

bool refuse(const char* field) {
    XCore::SetThreadError(XCore::xecRefused, 0,
                          QStringLiteral("boot sector: %1").arg(QLatin1String(field)));
    return false;
}

} // namespace

TXBootSector TXBootSector::Defaults() {
    TXBootSector b;
    b.Bytes[12] = 2; // 512 bytes per sector
    b.Bytes[13] = 1;
    return b;
}

TXFatKind TXBootSector::Kind() const {
    for (TXFatKind kind : NamedFatKinds) {
        const TXFatKindFacts& facts = FatKindFacts(kind);
        if (typeTextIs(Bytes, facts.TypeTextAt, facts.TypeText))
            return kind;
    }
    return TXFatKind::None;
}

uint64_t TXBootSector::DataOffset() const {
    const uint64_t root = RootDirOffset();
    if (MaxRootEntries() == 0 || BytesPerSector() == 0)
        return root;
    // The root area is rounded up to whole sectors: 100 entries take 3200 bytes, which at 512
    // bytes per sector become 7 sectors or 3584 bytes.
    const uint64_t sector = BytesPerSector();
    return root + (RootDirSize() + sector - 1) / sector * sector;
}

uint32_t TXBootSector::FatEntries() const {
    if (SectorsPerCluster() == 0 || ClusterSize() == 0)
        return 0;
    // With 1000 sectors, 4 per cluster and data at byte 40960, there are 250 clusters of 2048
    // bytes, 20 of them before the data, which gives 250 - 20 + 2 = 232 entries.
    const uint64_t clusters = TotalSectors() / SectorsPerCluster();
    const uint64_t dataStart = DataOffset() / ClusterSize();
    if (dataStart >= clusters || clusters - dataStart + 2 > UINT32_MAX)
        return 0;
    return uint32_t(clusters - dataStart + 2);
}

bool TXBootSector::Validate(int64_t diskSize) const {
    const uint16_t sector = BytesPerSector();
    if (sector != 512 && sector != 1024 && sector != 2048 && sector != 4096)
        return refuse("bytes per sector");
    if (SectorsPerCluster() == 0 || !std::has_single_bit(SectorsPerCluster()))
        return refuse("sectors per cluster");
    if (ReservedSectors() == 0)
        return refuse("reserved sectors");
    if (NumberOfFats() == 0)
        return refuse("number of FATs");
    if (SectorsPerFat() == 0)
        return refuse("sectors per FAT");
    if (TotalSectors() == 0)
        return refuse("total sectors");
    const uint32_t entries = FatEntries();
    // A usable geometry gives at least 3 entries, the two reserved ones and one data cluster.
    if (entries <= 2)
        return refuse("cluster count");
    // Entries the first FAT copy can hold.
    const TXFatKindFacts& facts = FatKindFacts(Kind());
    const uint64_t capacity = FatSize() * 8 / uint64_t(facts.EntryBits);
    if (entries > capacity)
        return refuse("cluster count");
    if (facts.RootInCluster && (RootCluster() < 2 || RootCluster() >= entries))
        return refuse("root cluster");
    if (diskSize > 0 && DataOffset() >= uint64_t(diskSize))
        return refuse("sectors per FAT");
    return true;
}

} // namespace XQV
