#pragma once
// The kinds of FAT and the facts that set them apart. Code that behaves differently per kind
// asks the facts of the kind; nothing compares the kind with numbers.
#include <cstdint>

namespace XQV {

// The values are those of the file-system kinds of the sources (fsFAT12, fsFAT16, fsFAT32).
enum class TXFatKind : uint8_t {
    None = 0,
    Fat12 = 2,
    Fat16 = 3,
    Fat32 = 4,
};

struct TXFatKindFacts {
    TXFatKind Kind;
    const char* TypeText;  // the file-system type text of its boot sector
    int TypeTextAt;        // where that text stands in the boot sector
    int EntryBits;         // the width of one FAT entry
    uint32_t BadMark;      // the entry of a bad cluster
    uint32_t LastMarkFrom; // entries from here up to LastMarkTo end a chain
    uint32_t LastMarkTo;
    bool WideFatSize;     // sectors per FAT as 32 bits at 36 (else 16 bits at 22)
    bool RootInCluster;   // the root directory is a cluster chain, not an area after the FATs
    bool ClusterHighWord; // directory records keep the high word of the first cluster
    bool Walked;          // its directory tree is read
};

// The facts of Kind. None stands for a boot sector of no known kind: it is laid out as FAT32
// lays out its boot sector and read as FAT16 entries, and never walked.
const TXFatKindFacts& FatKindFacts(TXFatKind kind);

// The kinds that have a type text, in the order a boot sector is tested for them.
inline constexpr TXFatKind NamedFatKinds[] = {TXFatKind::Fat12, TXFatKind::Fat16, TXFatKind::Fat32};

} // namespace XQV
