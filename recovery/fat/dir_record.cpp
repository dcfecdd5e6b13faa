#include "recovery/fat/dir_record.h"

#include "core/app/date_time.h"
#include "core/text/ansi_codec.h"

#include <algorithm>

namespace XQV {

namespace {

// Bytes allowed in a short name after its first byte.
bool isNameByte(uint8_t c) {
    return c == 0x20 || c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x2D ||
           (c >= 0x30 && c <= 0x39) || (c >= 0x40 && c <= 0x5A) || c == 0x5E || c == 0x5F ||
           c == 0x7B || c == 0x7D || c == 0x7E || c >= 0x80;
}

// The first byte also allows the end mark 00, the escaped E5 (05) and the dot.
bool isFirstNameByte(uint8_t c) {
    return c == 0x00 || c == 0x05 || c == 0x2E || isNameByte(c);
}

// Bytes in the system's ANSI code page without blanks and control characters at either end.
QString trimmedAnsi(const uint8_t* bytes, int count) {
    int first = 0;
    while (first < count && bytes[first] <= ' ')
        ++first;
    while (count > first && bytes[count - 1] <= ' ')
        --count;
    return XCore::AnsiToText(
        QByteArray(reinterpret_cast<const char*>(bytes + first), count - first));
}

} // namespace

bool TXDirRecord::IsEmpty() const {
    return std::all_of(b_, b_ + Size, [](uint8_t c) { return c == 0; });
}

bool TXDirRecord::IsValidShortName() const {
    if (IsLongName() || !isFirstNameByte(b_[0]))
        return false;
    for (int i = 1; i < 11; ++i)
        if (!isNameByte(b_[i]))
            return false;
    if (Attributes() & (faVolumeLabel | faDirectory))
        return FileSize() % 512 == 0;
    return true;
}

bool TXDirRecord::IsValidDirEntry() const {
    if (b_[0] == 0)
        return IsEmpty();
    if (IsDotEntry()) {
        // "." or "..", blank-padded, with a blank extension.
        const int blanksFrom = b_[1] == '.' ? 2 : 1;
        for (int i = blanksFrom; i < 11; ++i)
            if (b_[i] != ' ')
                return false;
        return FileSize() == 0 && Attributes() == faDirectory;
    }
    // A long-name record is known by its attribute; its cluster field, always 0 when the
    // system writes it, is not looked at, so one stray value does not end the directory.
    if (IsLongName())
        return LongNameType() == 0;
    return IsValidShortName() && CreationTenths() < 200 && Attributes() < 64;
}

bool TXDirRecord::IsFolderEntry() const {
    return (Attributes() & faDirectory) && !IsDotEntry() && !IsLongName();
}

bool TXDirRecord::IsFileEntry() const {
    return IsValidShortName() && !IsFolderEntry() && b_[0] != '.' && b_[0] != 0 && FileSize() != 0;
}

QString TXDirRecord::ShortName() const {
    uint8_t name[8];
    std::copy(b_, b_ + 8, name);
    if (IsDeleted())
        name[0] = '!';
    return trimmedAnsi(name, 8) + QLatin1Char('.') + trimmedAnsi(b_ + 8, 3);
}

double TXDirRecord::dateTime(int dateAt, int timeAt) const {
    if (IsLongName())
        return 0;
    return DosDateTimeToDateTime(u16(dateAt), timeAt < 0 ? 0 : u16(timeAt));
}

double TXDirRecord::Created() const {
    return dateTime(16, 14);
}

double TXDirRecord::Modified() const {
    return dateTime(24, 22);
}

double TXDirRecord::Accessed() const {
    return dateTime(18, -1);
}

double DosDateTimeToDateTime(uint16_t date, uint16_t time) {
    const unsigned hours = time >> 11, minutes = (time >> 5) & 63, seconds = (time & 31) * 2;
    XCore::TXDateTimeValue day = 0;
    if (!XCore::TryEncodeDate(1980 + (date >> 9), (date >> 5) & 15, date & 31, day) || hours > 23 ||
        minutes > 59 || seconds > 59)
        return 0;
    return day + XCore::EncodeTime(int(hours), int(minutes), int(seconds), 0);
}

} // namespace XQV
