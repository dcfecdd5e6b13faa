/*
 * Keeps one constant table of facts per kind of FAT and hands out the table that belongs to a
 * kind. The tables live as long as the program and are never written, so callers may hold on to
 * the returned reference and read it from several threads without a lock. Marks and entry width
 * within a table belong together and must be changed together.
 */
#include "recovery/fat/fat_kind.h"

namespace XQV {

namespace {

constexpr TXFatKindFacts noKind{.Kind = TXFatKind::None,
                                .TypeText = "",
                                .TypeTextAt = 0,
                                .EntryBits = 16,
                                .BadMark = 0xFFF7,
                                .LastMarkFrom = 0xFFF8,
                                .LastMarkTo = 0xFFFF,
                                .WideFatSize = true,
                                .RootInCluster = false,
                                .ClusterHighWord = false,
                                .Walked = false};
// The marks fit the 12-bit width: an entry of 0xFF8 ends a chain here, while the same number read
// as a 16-bit entry lies below 0xFFF7 and is no mark.
constexpr TXFatKindFacts fat12{.Kind = TXFatKind::Fat12,
                               .TypeText = "FAT12",
                               .TypeTextAt = 54,
                               .EntryBits = 12,
                               .BadMark = 0xFF7,
                               .LastMarkFrom = 0xFF8,
                               .LastMarkTo = 0xFFF,
                               .WideFatSize = false,
                               .RootInCluster = false,
                               .ClusterHighWord = false,
                               .Walked = false};
// LastMarkTo is the largest 16-bit value, so every entry from 0xFFF8 upwards ends a chain.
constexpr TXFatKindFacts fat16{.Kind = TXFatKind::Fat16,
                               .TypeText = "FAT16",
                               .TypeTextAt = 54,
                               .EntryBits = 16,
                               .BadMark = 0xFFF7,
                               .LastMarkFrom = 0xFFF8,
                               .LastMarkTo = 0xFFFF,
                               .WideFatSize = false,
                               .RootInCluster = false,
                               .ClusterHighWord = false,
                               .Walked = true};
// The top four bits of a FAT32 entry are kept as read: an entry with them set is a link.
constexpr TXFatKindFacts fat32{.Kind = TXFatKind::Fat32,
                               .TypeText = "FAT32",
                               .TypeTextAt = 82,
                               .EntryBits = 32,
                               .BadMark = 0x0FFFFFF7,
                               .LastMarkFrom = 0x0FFFFFF8,
                               .LastMarkTo = 0x0FFFFFFF,
                               .WideFatSize = true,
                               .RootInCluster = true,
                               .ClusterHighWord = true,
                               .Walked = true};

} // namespace

const TXFatKindFacts& FatKindFacts(TXFatKind kind) {
    switch (kind) {
    case TXFatKind::Fat12:
        return fat12;
    case TXFatKind::Fat16:
        return fat16;
    case TXFatKind::Fat32:
        return fat32;
    case TXFatKind::None:
        break;
    }
    // A value that matches no enumerator, such as 1 cast to TXFatKind, passes the switch and ends
    // here too, so there is a table for any input.
    return noKind;
}

} // namespace XQV
