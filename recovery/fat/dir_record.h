#pragma once
// The 32-byte FAT directory record and its validity rules, and the DOS date and time
// conversion. Date-times are day counts since 1899-12-30 with the time as the fraction.
#include <QString>
#include <cstdint>

namespace XQV {

enum : uint8_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSystem = 0x04,
    faVolumeLabel = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faLongName = 0x0F,
};

// A view of one record; the 32 bytes are not owned.
class TXDirRecord {
public:
    static constexpr int Size = 32;
    explicit TXDirRecord(const uint8_t* bytes) : b_(bytes) {}

    uint8_t FirstByte() const { return b_[0]; }
    uint8_t Attributes() const { return b_[11]; }
    uint8_t LongNameType() const { return b_[12]; }
    uint8_t CreationTenths() const { return b_[13]; }
    uint32_t FileSize() const { return u16(28) | uint32_t(u16(30)) << 16; }
    // The high word counts where the kind keeps it (TXFatKindFacts::ClusterHighWord).
    uint32_t FirstCluster(bool highWord) const {
        return u16(26) | (highWord ? uint32_t(u16(20)) << 16 : 0);
    }

    bool IsEmpty() const;
    bool IsDeleted() const { return b_[0] == 0xE5; }
    bool IsDotEntry() const { return b_[0] == '.'; }
    bool IsLongName() const { return Attributes() == faLongName; }
    bool IsValidShortName() const;
    // Whether the record may stand in a directory cluster: the test that tells directory
    // clusters from other data.
    bool IsValidDirEntry() const;
    bool IsFolderEntry() const;
    bool IsFileEntry() const;

    // The 8.3 name: name and extension in the system's ANSI code page, each without blanks
    // and control characters at either end, joined by a dot ("FOO." for a blank extension,
    // folders included); a deleted record's first byte reads as "!".
    QString ShortName() const;

    // 0 for a long-name record or a date that does not convert.
    double Created() const;
    double Modified() const;
    double Accessed() const;

private:
    uint16_t u16(int at) const { return uint16_t(b_[at] | b_[at + 1] << 8); }
    double dateTime(int dateAt, int timeAt) const;
    const uint8_t* b_;
};

// A DOS date and time as a day count since 1899-12-30; 0 when either is not a valid date
// or time (month 1-12, day within the month, hours below 24, minutes below 60, seconds
// below 60). No time-zone conversion is made.
double DosDateTimeToDateTime(uint16_t date, uint16_t time);

} // namespace XQV
