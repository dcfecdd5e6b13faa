#pragma once
// The FAT boot sector (little-endian fields at fixed offsets) and the volume geometry
// derived from it. The boot sector comes from the medium, so Validate refuses values that
// would divide by zero, underflow or ask for a table larger than the volume.
#include "recovery/fat/fat_kind.h"

#include <array>
#include <cstdint>

namespace XQV {

class TXBootSector {
public:
    static constexpr int Size = 512;

    std::array<uint8_t, Size> Bytes{};

    // A zero sector with 512 bytes per sector and 1 sector per cluster.
    static TXBootSector Defaults();

    uint16_t BytesPerSector() const { return u16(11); }
    uint8_t SectorsPerCluster() const { return Bytes[13]; }
    uint16_t ReservedSectors() const { return u16(14); }
    uint8_t NumberOfFats() const { return Bytes[16]; }
    uint16_t MaxRootEntries() const { return u16(17); }
    uint32_t TotalSectors() const { return u16(19) != 0 ? u16(19) : u32(32); }
    uint32_t SectorsPerFat() const { return FatKindFacts(Kind()).WideFatSize ? u32(36) : u16(22); }
    // The first cluster of a FAT32 root directory.
    uint32_t RootCluster() const { return u32(44); }
    uint16_t Signature() const { return u16(510); }

    // The kind whose type text the boot sector carries where that kind keeps it; None when
    // there is none.
    TXFatKind Kind() const;

    uint32_t ClusterSize() const { return uint32_t(BytesPerSector()) * SectorsPerCluster(); }
    uint64_t FatSize() const { return uint64_t(SectorsPerFat()) * BytesPerSector(); }
    uint64_t FatOffset(uint32_t n) const {
        return n * FatSize() + uint64_t(ReservedSectors()) * BytesPerSector();
    }
    uint64_t RootDirOffset() const { return FatOffset(0) + FatSize() * NumberOfFats(); }
    uint32_t RootDirSize() const { return uint32_t(MaxRootEntries()) * 32; }
    uint64_t DataOffset() const;
    // The byte offset of cluster N (N >= 2).
    int64_t ClusterOffset(uint32_t n) const {
        return int64_t(DataOffset()) + (int64_t(n) - 2) * ClusterSize();
    }
    // The number of FAT entries the geometry describes (clusters + the two reserved ones);
    // 0 when the geometry is unusable.
    uint32_t FatEntries() const;

    // True when the geometry is sound for a FAT16 or FAT32 reader and the FAT lies inside a
    // volume of DiskSize bytes (0: size unknown). Otherwise records code -1 with the
    // offending field as text and returns False.
    bool Validate(int64_t diskSize) const;

private:
    uint16_t u16(int at) const { return uint16_t(Bytes[at] | Bytes[at + 1] << 8); }
    uint32_t u32(int at) const { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; }
};

} // namespace XQV
