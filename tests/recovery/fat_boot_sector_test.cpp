// Boot-sector geometry, the refusal of damaged boot sectors, the FAT entry states and the
// directory-record rules, over bytes built by the tests.
#include "core/errors/thread_errors.h"
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/fat/dir_record.h"
#include "recovery/fat/fat.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

// Boot sector fields are little-endian, so the low byte goes first: 512 is stored as 0x00, 0x02.
// Bits above the lower 16 are dropped.
void put16(TXBootSector& b, int at, uint32_t v) {
    b.Bytes[size_t(at)] = uint8_t(v);
    b.Bytes[size_t(at + 1)] = uint8_t(v >> 8);
}
void put32(TXBootSector& b, int at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// The field is filled with eight spaces first, so "NTFS" written over "FAT16" leaves none of the
// old letters. The text must have at most eight characters, or the copy runs into the bytes after
// the field.
void putText(TXBootSector& b, int at, const char* text) {
    std::memset(b.Bytes.data() + at, ' ', 8);
    std::memcpy(b.Bytes.data() + at, text, std::strlen(text));
}

// 512 B/s, 4 sectors per cluster, 1 reserved sector, 2 FATs of 200 sectors, 512 root
// entries, 40,000 sectors.
TXBootSector fat16Sector() {
    TXBootSector b;
    put16(b, 11, 512);
    b.Bytes[13] = 4;
    put16(b, 14, 1);
    b.Bytes[16] = 2;
    put16(b, 17, 512);
    put16(b, 19, 40000);
    put16(b, 22, 200);
    putText(b, 54, "FAT16");
    put16(b, 510, 0xAA55);
    return b;
}

// 512 B/s, 8 sectors per cluster, 32 reserved, 2 FATs of 1,000 sectors, 1,000,000 sectors.
TXBootSector fat32Sector() {
    TXBootSector b;
    put16(b, 11, 512);
    b.Bytes[13] = 8;
    put16(b, 14, 32);
    b.Bytes[16] = 2;
    // FAT32 uses the 32-bit sector count at 32 and FAT size at 36, so the 16-bit ones at 19 and 22
    // are not written.
    put32(b, 32, 1000000);
    put32(b, 36, 1000);
    put32(b, 44, 2);
    putText(b, 82, "FAT32");
    put16(b, 510, 0xAA55);
    return b;
}

// Bytes after the boot sector are zero, so FAT entries read as free until a test writes them. The
// size must be at least TXBootSector::Size, and the caller owns the returned stream.
host::MemoryStream* volumeOf(const TXBootSector& b, int64_t size) {
    QByteArray bytes(size, 0);
    std::memcpy(bytes.data(), b.Bytes.data(), TXBootSector::Size);
    return new host::MemoryStream(bytes);
}

using host::Owned;

} // namespace

// Each offset builds on the one before: the first FAT starts at 512, two FATs of 102,400 bytes end
// at 205,312, and 512 root entries of 32 bytes reach 221,696. Data clusters are numbered from 2,
// so cluster 2 lies exactly there.
TEST(FatGeometry, Fat16LayoutFollowsTheBootSector) {
    const TXBootSector b = fat16Sector();
    EXPECT_EQ(b.Kind(), TXFatKind::Fat16);
    EXPECT_EQ(b.ClusterSize(), 2048u);
    EXPECT_EQ(b.FatOffset(0), 512u);
    EXPECT_EQ(b.FatOffset(1), 512u + 102400u);
    EXPECT_EQ(b.RootDirOffset(), 205312u);
    EXPECT_EQ(b.RootDirSize(), 16384u);
    EXPECT_EQ(b.DataOffset(), 221696u);
    EXPECT_EQ(b.ClusterOffset(2), 221696);
    EXPECT_EQ(b.ClusterOffset(3), 223744);
    // The volume spans 10,000 clusters, of which 108 (108.25 rounded down) lie before the data.
    // Entries 0 and 1 have no cluster but are counted, which gives 9,894.
    EXPECT_EQ(b.FatEntries(), 40000u / 4 - 221696u / 2048 + 2);
    EXPECT_TRUE(b.Validate(0));
}

TEST(FatGeometry, Fat32DataStartsAfterTheFatsAndNamesItsRootCluster) {
    TXBootSector b = fat32Sector();
    EXPECT_EQ(b.Kind(), TXFatKind::Fat32);
    EXPECT_EQ(b.FatSize(), 512000u);
    EXPECT_EQ(b.DataOffset(), 16384u + 2 * 512000u);
    EXPECT_EQ(b.ClusterOffset(3), 1040384 + 4096);
    EXPECT_EQ(b.FatEntries(), 125000u - 254 + 2);
    // A value other than the 2 set by fat32Sector shows that the root cluster is read from its
    // field. 7 is still inside the map, so Validate accepts it.
    put32(b, 44, 7);
    EXPECT_EQ(b.RootCluster(), 7u);
    EXPECT_TRUE(b.Validate(0));
}

TEST(FatGeometry, RootAreaIsRoundedUpToWholeSectors) {
    TXBootSector b = fat16Sector();
    put16(b, 17, 17); // 544 bytes of root entries take two sectors
    EXPECT_EQ(b.DataOffset(), b.RootDirOffset() + 1024);
}

struct DamageCase {
    const char* name;
    std::function<void(TXBootSector&)> damage;
    int64_t volumeSize;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Failures then show the case name.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class FatDamagedBootSector : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FatDamagedBootSector, IsRefusedWithACodeAndNoMap) {
    TXBootSector b = fat16Sector();
    GetParam().damage(b);
    Owned<host::MemoryStream> volume(volumeOf(b, GetParam().volumeSize));
    Owned<TXFAT> fat(host::Construct<TXFAT>());
    fat->SetBootSector(b);
    // Cleared right before Open, so the code checked below cannot be left over from an earlier
    // call on this thread.
    XCore::ClearThreadError();
    EXPECT_FALSE(fat->Open(volume.get(), {}));
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecRefused);
    EXPECT_EQ(fat->Clusters().Count(), 0u);
}

// 300 sectors are 153,600 bytes and end before the data at 221,696. A FAT of one sector holds 256
// two-byte entries, while the sector count asks for 9,994. A volume of 100,000 bytes ends even
// before the first FAT does, at 102,912.
INSTANTIATE_TEST_SUITE_P(
    Table, FatDamagedBootSector,
    ::testing::Values(
        DamageCase{"ZeroBytesPerSector", [](TXBootSector& b) { put16(b, 11, 0); }, 1 << 20},
        DamageCase{"OddBytesPerSector", [](TXBootSector& b) { put16(b, 11, 513); }, 1 << 20},
        DamageCase{"ZeroSectorsPerCluster", [](TXBootSector& b) { b.Bytes[13] = 0; }, 1 << 20},
        DamageCase{"SectorsPerClusterNotPowerOfTwo", [](TXBootSector& b) { b.Bytes[13] = 3; },
                   1 << 20},
        DamageCase{"NoReservedSector", [](TXBootSector& b) { put16(b, 14, 0); }, 1 << 20},
        DamageCase{"NoFat", [](TXBootSector& b) { b.Bytes[16] = 0; }, 1 << 20},
        DamageCase{"EmptyFat", [](TXBootSector& b) { put16(b, 22, 0); }, 1 << 20},
        DamageCase{"NoSectors", [](TXBootSector& b) { put16(b, 19, 0); }, 1 << 20},
        DamageCase{"DataAreaPastTheLastSector", [](TXBootSector& b) { put16(b, 19, 300); },
                   1 << 20},
        DamageCase{"MoreClustersThanTheFatHolds", [](TXBootSector& b) { put16(b, 22, 1); },
                   1 << 20},
        DamageCase{"HugeClusterCount",
                   [](TXBootSector& b) {
                       // The 16-bit count must be 0 for the 32-bit one to apply. 0xFFFFFFFF / 4 is
                       // over a billion clusters, against the 51,200 entries that 102,400 bytes of
                       // FAT can hold.
                       put16(b, 19, 0);
                       put32(b, 32, 0xFFFFFFFF);
                   },
                   1 << 20},
        DamageCase{"FatBeyondTheVolume", [](TXBootSector& b) { put16(b, 22, 0xFFFF); }, 1 << 20},
        DamageCase{"VolumeEndsBeforeTheData", [](TXBootSector&) {}, 100000},
        DamageCase{"Fat32RootClusterZero",
                   [](TXBootSector& b) {
                       // The data starts at 1,040,384, so a 2 MiB volume still has room for 258
                       // clusters. The refusal is therefore due to the root cluster and not to the
                       // size.
                       b = fat32Sector();
                       put32(b, 44, 0);
                   },
                   2 << 20},
        DamageCase{"Fat32RootClusterBeyondTheMap",
                   [](TXBootSector& b) {
                       b = fat32Sector();
                       put32(b, 44, 0x0FFFFFF0);
                   },
                   2 << 20},
        DamageCase{"Fat12HasNoReader", [](TXBootSector& b) { putText(b, 54, "FAT12"); }, 1 << 20},
        DamageCase{"NotFat", [](TXBootSector& b) { putText(b, 54, "NTFS"); }, 1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FatMap, HoldsOnlyTheClustersInsideTheVolume) {
    // The boot sector claims 40,000 sectors; the volume ends 78,304 bytes into the data.
    Owned<host::MemoryStream> volume(volumeOf(fat16Sector(), 300000));
    Owned<TXFAT> fat(host::Construct<TXFAT>());
    fat->SetBootSector(fat16Sector());
    ASSERT_TRUE(fat->Open(volume.get(), {}));
    // 78,304 bytes are 38 whole clusters and part of another, and the part counts too. The stream
    // length limits the map here, not the 9,894 entries the boot sector describes.
    EXPECT_EQ(fat->Clusters().Count(), 39u + 2);
}

TEST(FatMap, EntriesBecomeStatesAndChains) {
    TXBootSector b = fat16Sector();
    Owned<host::MemoryStream> volume(volumeOf(b, 1 << 20));
    const uint16_t entries[] = {0xFFF8, 0xFFFF, 0x0003, 0xFFFF, 0x0000,
                                0xFFF7, 0x0001, 0xFFF0, 0x9999};
    // 512 is FatOffset(0). The second FAT copy, at 102,912, stays zero, so the states checked
    // below can only come from the first.
    volume->Seek(512, host::SeekOrigin::Beginning);
    volume->WriteBuffer(entries, sizeof entries);
    Owned<TXFAT> fat(host::Construct<TXFAT>());
    fat->SetBootSector(b);
    ASSERT_TRUE(fat->Open(volume.get(), {}));
    const TXClusterArray& map = fat->Clusters();
    using S = TXClusterState;
    // Entries 0 and 1 get clStart whatever they hold; by its value alone, 0xFFF8 would be clLast.
    EXPECT_EQ(map.State(0), S::clStart);
    EXPECT_EQ(map.State(1), S::clStart);
    EXPECT_EQ(map.State(2), S::clNext);
    EXPECT_EQ(map.Next(2), 3u);
    EXPECT_EQ(map.State(3), S::clLast);
    EXPECT_EQ(map.State(4), S::clAvailable);
    EXPECT_EQ(map.State(5), S::clBad);
    EXPECT_EQ(map.Next(6), 1u);
    EXPECT_EQ(map.State(7), S::clNext); // reserved values count as links
    EXPECT_EQ(map.Next(8), 0x9999u);    // a link beyond the map is kept as read
    EXPECT_EQ(map.State(9), S::clAvailable);
}

struct EntryCase {
    const char* name;
    TXFatKind kind;
    uint32_t entry;
    TXClusterState state;
    uint32_t next;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class FatEntryState : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FatEntryState, FollowsTheReservedValues) {
    const TXCluster c = ClusterOfFatEntry(GetParam().kind, GetParam().entry);
    EXPECT_EQ(c.State, GetParam().state);
    EXPECT_EQ(c.Next, GetParam().next);
}

// The kind decides what a value means: 0xFFFF ends a FAT16 chain but is a link to cluster 65,535
// on FAT32. FAT32 entries are judged with all 32 bits, so 0x0FFFFFFF is an end mark and 0xFFFFFFFF
// is a link.
INSTANTIATE_TEST_SUITE_P(
    Table, FatEntryState,
    ::testing::Values(
        EntryCase{"Fat16Free", TXFatKind::Fat16, 0, TXClusterState::clAvailable, 0},
        EntryCase{"Fat16One", TXFatKind::Fat16, 1, TXClusterState::clNext, 1},
        EntryCase{"Fat16Bad", TXFatKind::Fat16, 0xFFF7, TXClusterState::clBad, 0},
        EntryCase{"Fat16LastLow", TXFatKind::Fat16, 0xFFF8, TXClusterState::clLast, 0},
        EntryCase{"Fat16LastHigh", TXFatKind::Fat16, 0xFFFF, TXClusterState::clLast, 0},
        EntryCase{"Fat32Reserved", TXFatKind::Fat32, 0x0FFFFFF6, TXClusterState::clNext,
                  0x0FFFFFF6},
        EntryCase{"Fat32Bad", TXFatKind::Fat32, 0x0FFFFFF7, TXClusterState::clBad, 0},
        EntryCase{"Fat32Last", TXFatKind::Fat32, 0x0FFFFFFF, TXClusterState::clLast, 0},
        EntryCase{"Fat32TopBitsKept", TXFatKind::Fat32, 0xFFFFFFFF, TXClusterState::clNext,
                  0xFFFFFFFF},
        EntryCase{"Fat32Fat16EndIsALink", TXFatKind::Fat32, 0xFFFF, TXClusterState::clNext,
                  0xFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct Record {
    uint8_t b[32];
    // name11 must point to at least 11 bytes: the name padded to 8, then the extension padded to
    // 3. Copying by count keeps zero bytes inside a name. Only the low cluster word at 26 is
    // filled; the high word at 20 stays 0 unless set changes it.
    Record(const char* name11, uint8_t attributes, uint32_t size = 100, uint16_t cluster = 5) {
        std::memset(b, 0, sizeof b);
        std::memcpy(b, name11, 11);
        b[11] = attributes;
        b[26] = uint8_t(cluster);
        b[27] = uint8_t(cluster >> 8);
        for (int i = 0; i < 4; ++i)
            b[28 + i] = uint8_t(size >> (8 * i));
    }
    Record& set(int at, uint8_t v) {
        b[at] = v;
        return *this;
    }
    TXDirRecord view() const { return TXDirRecord(b); }
};

} // namespace

// The three answers are independent. A dot entry is valid but neither file nor folder, and a
// directory of size 1000 is a folder without being a valid entry.
struct RecordCase {
    const char* name;
    Record record;
    bool validDirEntry, fileEntry, folderEntry;
};
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class FatDirRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(FatDirRecord, FollowsTheValidityRules) {
    const TXDirRecord r = GetParam().record.view();
    EXPECT_EQ(r.IsValidDirEntry(), GetParam().validDirEntry);
    EXPECT_EQ(r.IsFileEntry(), GetParam().fileEntry);
    EXPECT_EQ(r.IsFolderEntry(), GetParam().folderEntry);
}

// A first byte of 0xE5 marks a deleted record, yet it stays valid and a file, so it can still be
// found. Size 0 keeps a record from being a file but not from being valid.
INSTANTIATE_TEST_SUITE_P(
    Table, FatDirRecord,
    ::testing::Values(
        RecordCase{"PlainFile", Record("FOO     JPG", faArchive), true, true, false},
        RecordCase{"EmptyFileIsNoFile", Record("FOO     JPG", faArchive, 0), true, false, false},
        RecordCase{"LowerCaseName", Record("Foo     JPG", faArchive), false, false, false},
        RecordCase{"DeletedFile", Record("\xE5OO     JPG", faArchive), true, true, false},
        RecordCase{"Folder", Record("DCIM       ", faDirectory, 0), true, false, true},
        RecordCase{"FolderOfOddSize", Record("DCIM       ", faDirectory, 1000), false, false, true},
        RecordCase{"Dot", Record(".          ", faDirectory, 0), true, false, false},
        RecordCase{"DotDot", Record("..         ", faDirectory, 0), true, false, false},
        RecordCase{"DotWithExtension", Record(".       X  ", faDirectory, 0), false, false, false},
        RecordCase{"DotAsFile", Record(".          ", faArchive, 0), false, false, false},
        RecordCase{"LongName", Record("AB\0C\0D\0E\0F\0", faLongName, 0, 0), true, false, false},
        RecordCase{"LongNameWithType", Record("AB\0C\0D\0E\0F\0", faLongName, 0, 0).set(12, 1),
                   false, false, false},
        // The attribute makes a long-name record, whatever its cluster field holds.
        RecordCase{"LongNameWithCluster", Record("AB\0C\0D\0E\0F\0", faLongName, 0, 3), true, false,
                   false},
        RecordCase{"TenthsTooHigh", Record("FOO     JPG", faArchive).set(13, 200), false, true,
                   false},
        RecordCase{"AttributesTooHigh", Record("FOO     JPG", 0x40), false, true, false},
        RecordCase{"EndMarkWithData", Record("\0OO     JPG", faArchive), false, false, false},
        RecordCase{"EmptyRecord", Record("\0\0\0\0\0\0\0\0\0\0\0", 0, 0, 0), true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The dot is added even when the extension is empty. Padding is trimmed from the ends of each
// part, while the space inside "A B" stays. The 0xE5 of a deleted record is shown as an
// exclamation mark.
TEST(FatDirRecord, NamesJoinNameAndExtensionWithADot) {
    EXPECT_EQ(Record("FOO        ", faArchive).view().ShortName(), QStringLiteral("FOO."));
    EXPECT_EQ(Record("\xE5OO     JPG", faArchive).view().ShortName(), QStringLiteral("!OO.JPG"));
    EXPECT_EQ(Record("A B     C  ", faArchive).view().ShortName(), QStringLiteral("A B.C"));
    // The bytes are text of the ANSI code page; control characters at the ends go too.
    EXPECT_EQ(Record("CAF\xC9\x01   JPG", faArchive).view().ShortName(),
              QString::fromUtf8("CAF\u00C9.JPG"));
}

TEST(FatDirRecord, FirstClusterUsesTheHighWordOnFat32Only) {
    Record r("FOO     JPG", faArchive, 10, 0x1234);
    // Byte 20 is the low byte of the high cluster word, so 1 there adds 0x10000 to 0x1234. For
    // FAT16 it must be ignored.
    r.set(20, 0x01);
    EXPECT_EQ(r.view().FirstCluster(true), 0x11234u);
    EXPECT_EQ(r.view().FirstCluster(false), 0x1234u);
}

TEST(FatDosDate, ConvertsWithoutTimeZone) {
    // 2021-03-04 05:06:08 is day 44,259 since 1899-12-30.
    const uint16_t date = uint16_t((2021 - 1980) << 9 | 3 << 5 | 4),
                   time = uint16_t(5 << 11 | 6 << 5 | 4);
    // Seconds are stored in steps of two, so the 4 in time means 8 seconds. The fraction is 18,368
    // / 86,400.
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(date, time), 44259 + (5 * 3600 + 6 * 60 + 8) / 86400.0);
    EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(date, 0), 44259);
    EXPECT_EQ(DosDateTimeToDateTime(0, 0), 0);                               // month 0
    EXPECT_EQ(DosDateTimeToDateTime(uint16_t(41 << 9 | 2 << 5 | 30), 0), 0); // 30 February
    // A bad time voids the whole result and not just the fraction: the date is good here, and 0
    // still comes back.
    EXPECT_EQ(DosDateTimeToDateTime(date, uint16_t(24 << 11)), 0);           // hour 24
    EXPECT_EQ(DosDateTimeToDateTime(date, uint16_t(30)), 0);                 // 60 seconds
    // The date bytes set below, 0x64 and 0x52, form a good date, so the 0 comes from the
    // attribute.
    Record r("FOO     JPG", faLongName, 0, 0);
    r.set(24, uint8_t(date)).set(25, uint8_t(date >> 8));
    EXPECT_EQ(r.view().Modified(), 0); // long-name records carry no dates
}
