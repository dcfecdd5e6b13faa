#pragma once
// Icon files: a directory of entries followed by each entry's picture (a device-independent
// bitmap with its mask, or a PNG). The reader checks every count, offset and size against
// the data before it reads or allocates, since icons arrive in downloaded and stored data.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <cstdint>

namespace XMedia {

struct TXIconEntry {
    int32_t Width = 0;      // 1..256 (a stored 0 means 256)
    int32_t Height = 0;     // 1..256
    int32_t ColorCount = 0; // as stored: 0 for 256 colours or more
    int32_t Planes = 0;
    int32_t BitCount = 0;
    int64_t BytesInRes = 0;
    int64_t ImageOffset = 0;
};

// Entries of one icon file at most; real files hold a handful.
constexpr int kMaxIconEntries = 512;
// The largest side of an entry's picture (the directory itself can say no more than 256).
constexpr int kMaxIconSide = 1024;

// The entries of the icon file Data; False (and empty) when it is not an icon file, names
// no entry, or an entry lies outside the data.
bool ReadIconDirectory(const QByteArray& data, QList<TXIconEntry>& entries);

// The number of colours the screen shows at ScreenBits bits per pixel: 2^bits up to 8 bits,
// 65536 up to 16 bits, 2^31 - 1 above.
int64_t ScreenColorLimit(int screenBits);
// An entry's colour count: the stored count, or for a stored 0 (which the directory writes
// for 256 colours and more) 2^31 - 1 for an entry of 32 bits per pixel and 65536 otherwise.
int64_t IconEntryColors(const TXIconEntry& entry);
// Whether Candidate fits Requested better than Choice: on each axis its distance is not
// greater, and when it is larger than asked for, the choice is larger by at least as much.
bool IsBetterIconEntry(const TXIconEntry& candidate, const TXIconEntry& choice,
                       const QSize& requested);
// The index of the entry drawn for Requested on a screen of ScreenBits: the first entry,
// replaced in order by each later one whose colours the screen shows, that has no fewer
// colours than the choice and fits better. -1 without entries.
int ChooseIconEntry(const QList<TXIconEntry>& entries, const QSize& requested, int screenBits);

// The picture of Entry in its own size, as ARGB32 (not premultiplied); a null image when the
// entry's data is damaged or not a picture format of icons.
QImage DecodeIconEntry(const QByteArray& data, const TXIconEntry& entry);

// The bits per pixel of the primary screen (32 without a screen).
int ScreenBitsPerPixel();
// The system's icon size, for a request of 0 x 0.
QSize SystemIconSize();

// The picture of the entry of the icon file Data that best fits Requested (a side of 0: the
// system icon size), in the entry's own size. A null image when the data holds no readable
// icon.
QImage ReadBestIconEntry(const QByteArray& data, QSize requested,
                         int screenBits = ScreenBitsPerPixel());
// The same, stretched to the requested size.
QImage ReadIconStream(const QByteArray& data, QSize requested,
                      int screenBits = ScreenBitsPerPixel());

} // namespace XMedia
