#pragma once
// The records of the container file format as bytes: little-endian fields, the record
// sizes, the short-string names and the bodies of the file header, group and header
// records. Every record but the link and the end record is a tag, the CRC-32 of its body,
// and the body.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace XCore {

inline constexpr int64_t kFileHeaderSize = 107; // prefix, body, 24 zero bytes
inline constexpr int64_t kFileHeaderBodySize = 75;
inline constexpr int64_t kRecordPrefixSize = 8; // tag and body CRC
inline constexpr int64_t kLinkSize = 16;        // also the size of the end record
inline constexpr int64_t kGroupRecordSize = 93;
inline constexpr int64_t kGroupBodySize = 85;
inline constexpr int64_t kHeaderRecordSize = 36;
inline constexpr int64_t kHeaderBodySize = 28;
inline constexpr int64_t kEntrySize = 16;
inline constexpr int kShortNameLength = 50;

// Little-endian fields of a byte block.
uint32_t GetLE32(const char* p);
uint16_t GetLE16(const char* p);
int64_t GetLE64(const char* p);
void PutLE32(char* p, uint32_t value);
void PutLE16(char* p, uint16_t value);
void PutLE64(char* p, int64_t value);

// A 51-byte short string: length byte (at most 50), the characters, zeros.
void PutShortName(char* p, const QByteArray& name);
QByteArray GetShortName(const char* p);

// One entry of a header's table.
struct TXRResRec {
    uint32_t CRC = 0; // of the item's plain bytes
    int32_t Id = 0;   // negative: stored compressed
    int64_t Size = 0; // stored size
};

// The header fields that filers give a container to write or to check.
struct TXRFileHeader {
    int32_t Version = 1;
    int32_t FileType = 0;
    int32_t AppID = 0;
    int32_t AppVer = 0;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    QByteArray Name; // ANSI, at most 50 characters

    // Fills the fields; the name becomes ANSI text cut to 50 characters.
    void Init(int32_t fileType, int32_t appID, int32_t appVer, int32_t reserved1, int32_t reserved2,
              const QString& name);
    bool IsEmpty() const;
    QByteArray EncodeBody() const;
    static TXRFileHeader DecodeBody(const char* body);
};

struct TXRGroupBody {
    uint32_t DataCRC = 0;
    int32_t GroupID = 0;
    QByteArray Name; // ANSI
    uint8_t Deleted = 0;
    int64_t StoredSize = 0;

    QByteArray Encode() const;
    static TXRGroupBody Decode(const char* body);
};

struct TXRHeaderBody {
    uint32_t TableCRC = 0;
    int32_t GroupID = 0;
    int32_t Param = 0;
    uint8_t Deleted = 0;
    uint16_t Count = 0;

    QByteArray Encode() const;
    static TXRHeaderBody Decode(const char* body);
};

// A record: Tag, the CRC-32 of Body, Body.
QByteArray MakeRecord(uint32_t tag, const QByteArray& body);
QByteArray EncodeEntries(const TXRResRec* entries, int count);
TXRResRec DecodeEntry(const char* p);

} // namespace XCore
