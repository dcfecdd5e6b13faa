/*
 * Turns records into fixed-layout bytes and back, one byte at a time, so neither the host's byte
 * order nor alignment matters. Encoders start from a zeroed block, which leaves the gaps between
 * fields zero, and each decoder must use the same offsets as its encoder. Decoders get a bare
 * pointer, so the caller has to supply a complete body. MakeRecord then puts the tag and CRC in
 * front.
 */
#include "core/container/container_records.h"

#include "core/container/crc32.h"
#include "core/text/ansi_codec.h"

#include <cstring>

namespace XCore {

uint32_t GetLE32(const char* p) {
    // Unsigned bytes avoid sign extension: 78 56 34 12 (hex) gives 0x12345678, and a byte such as
    // 0xF0 would otherwise set all higher bits.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t GetLE16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | b[1] << 8);
}

int64_t GetLE64(const char* p) {
    return int64_t(uint64_t(GetLE32(p)) | uint64_t(GetLE32(p + 4)) << 32);
}

void PutLE32(char* p, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = char((value >> (8 * i)) & 0xFF);
}

void PutLE16(char* p, uint16_t value) {
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
}

void PutLE64(char* p, int64_t value) {
    PutLE32(p, uint32_t(uint64_t(value)));
    PutLE32(p + 4, uint32_t(uint64_t(value) >> 32));
}

void PutShortName(char* p, const QByteArray& name) {
    const int length = std::min<int>(int(name.size()), kShortNameLength);
    // The whole field is cleared so that the bytes after the name, and with them the body's CRC,
    // depend on the name alone. "ab" becomes 2, the two letters and 48 zeros.
    std::memset(p, 0, kShortNameLength + 1);
    p[0] = char(length);
    std::memcpy(p + 1, name.constData(), size_t(length));
}

QByteArray GetShortName(const char* p) {
    // A length byte of 200 is cut to 50, which keeps the copy inside the field. Read as a signed
    // char it would be negative, and QByteArray would then look for a terminating zero instead.
    const int length = std::min<int>(static_cast<unsigned char>(p[0]), kShortNameLength);
    return QByteArray(p + 1, length);
}

void TXRFileHeader::Init(int32_t fileType, int32_t appID, int32_t appVer, int32_t reserved1,
                         int32_t reserved2, const QString& name) {
    Version = 1;
    FileType = fileType;
    AppID = appID;
    AppVer = appVer;
    Reserved1 = reserved1;
    Reserved2 = reserved2;
    // Cut after the conversion, so the limit counts bytes as they are stored.
    Name = TextToAnsi(name).left(kShortNameLength);
}

bool TXRFileHeader::IsEmpty() const {
    // Version is left out because it is 1 even in a default header.
    return FileType == 0 && AppID == 0 && AppVer == 0 && Reserved1 == 0 && Reserved2 == 0 &&
           Name.isEmpty();
}

QByteArray TXRFileHeader::EncodeBody() const {
    QByteArray body(kFileHeaderBodySize, '\0');
    char* p = body.data();
    PutLE32(p + 0, uint32_t(Version));
    PutLE32(p + 4, uint32_t(FileType));
    PutLE32(p + 8, uint32_t(AppID));
    PutLE32(p + 12, uint32_t(AppVer));
    PutLE32(p + 16, uint32_t(Reserved1));
    PutLE32(p + 20, uint32_t(Reserved2));
    // The name field takes 51 bytes, so 24 + 51 fills the 75-byte body exactly.
    PutShortName(p + 24, Name);
    return body;
}

TXRFileHeader TXRFileHeader::DecodeBody(const char* body) {
    TXRFileHeader h;
    h.Version = int32_t(GetLE32(body + 0));
    h.FileType = int32_t(GetLE32(body + 4));
    h.AppID = int32_t(GetLE32(body + 8));
    h.AppVer = int32_t(GetLE32(body + 12));
    h.Reserved1 = int32_t(GetLE32(body + 16));
    h.Reserved2 = int32_t(GetLE32(body + 20));
    h.Name = GetShortName(body + 24);
    return h;
}

QByteArray TXRGroupBody::Encode() const {
    QByteArray body(kGroupBodySize, '\0');
    char* p = body.data();
    PutLE32(p + 0, DataCRC);
    PutLE32(p + 4, uint32_t(GroupID));
    PutShortName(p + 8, Name);
    p[60] = char(Deleted);
    // Bytes 77 to 84 end the 85-byte body. Bytes 59 and 61 to 76 stay zero, and Decode ignores
    // them.
    PutLE64(p + 77, StoredSize);
    return body;
}

TXRGroupBody TXRGroupBody::Decode(const char* body) {
    TXRGroupBody g;
    g.DataCRC = GetLE32(body + 0);
    g.GroupID = int32_t(GetLE32(body + 4));
    g.Name = GetShortName(body + 8);
    g.Deleted = uint8_t(body[60]);
    g.StoredSize = GetLE64(body + 77);
    return g;
}

QByteArray TXRHeaderBody::Encode() const {
    QByteArray body(kHeaderBodySize, '\0');
    char* p = body.data();
    PutLE32(p + 0, TableCRC);
    PutLE32(p + 4, uint32_t(GroupID));
    PutLE32(p + 8, uint32_t(Param));
    p[13] = char(Deleted);
    // Two bytes limit a header to 65535 entries.
    PutLE16(p + 18, Count);
    return body;
}

TXRHeaderBody TXRHeaderBody::Decode(const char* body) {
    TXRHeaderBody h;
    h.TableCRC = GetLE32(body + 0);
    h.GroupID = int32_t(GetLE32(body + 4));
    h.Param = int32_t(GetLE32(body + 8));
    h.Deleted = uint8_t(body[13]);
    h.Count = GetLE16(body + 18);
    return h;
}

QByteArray MakeRecord(uint32_t tag, const QByteArray& body) {
    QByteArray record(kRecordPrefixSize, '\0');
    PutLE32(record.data(), tag);
    // The CRC covers the body only, so a damaged tag has to be noticed by comparing the tag
    // itself.
    PutLE32(record.data() + 4, UpdateCRC32(0, body.constData(), uint64_t(body.size())));
    return record + body;
}

QByteArray EncodeEntries(const TXRResRec* entries, int count) {
    QByteArray table(qsizetype(count) * kEntrySize, '\0');
    for (int i = 0; i < count; ++i) {
        char* p = table.data() + qsizetype(i) * kEntrySize;
        PutLE32(p, entries[i].CRC);
        PutLE32(p + 4, uint32_t(entries[i].Id));
        PutLE64(p + 8, entries[i].Size);
    }
    return table;
}

TXRResRec DecodeEntry(const char* p) {
    return TXRResRec{GetLE32(p), int32_t(GetLE32(p + 4)), GetLE64(p + 8)};
}

} // namespace XCore
