/*
 * Reads icon files held in memory and turns the entry that best suits a requested size into an
 * ARGB32 picture. ReadIconDirectory checks the directory against the data, ChooseIconEntry picks
 * an index by colours and size, and DecodeIconEntry cuts out that entry's bytes for the PNG reader
 * or DibReader. ReadBestIconEntry runs these in order, and ReadIconStream adds the stretch to the
 * requested size. A failed step gives a null image; no other entry is tried in its place.
 */
#include "appframe/images/icon_file.h"

#include "appframe/images/picture_reader.h"
#include "core/files/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace XMedia {

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kIconType = 1;
// Serves both as the limit of deep screens and as the count of 32-bit entries, so the two compare
// equal and such entries pass there.
constexpr int64_t kMostColors = std::numeric_limits<int32_t>::max();
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint16_t U16(const char* p) {
    return qFromLittleEndian<uint16_t>(p);
}
uint32_t U32(const char* p) {
    return qFromLittleEndian<uint32_t>(p);
}
int32_t I32(const char* p) {
    return qFromLittleEndian<int32_t>(p);
}

// A device-independent bitmap as icons store it: the header, a palette for 8 bits or fewer,
// the colour rows and then the mask rows, both bottom-up and padded to 4 bytes. The header's
// height counts both halves.
class DibReader {
public:
    // Keeps only the pointer, so the bytes must outlive the reader.
    DibReader(const char* data, int64_t size) : p_(data), size_(size) {}

    QImage Decode() {
        if (!ReadHeader())
            return QImage();
        QImage picture(width_, height_, QImage::Format_ARGB32);
        if (picture.isNull())
            return QImage();
        // One pixel with non-zero alpha makes a 32-bit picture keep its own alpha and ignore the
        // mask. The other depths get full alpha from qRgb, so this flag says nothing about them
        // and the depth is tested too.
        bool anyAlpha = false;
        for (int y = 0; y < height_; ++y) {
            // Output row 0 comes from the last stored row: with a height of 32, that is stored row
            // 31.
            const char* row = p_ + colourStart_ + int64_t(height_ - 1 - y) * colourStride_;
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                out[x] = Pixel(row, x);
                anyAlpha = anyAlpha || qAlpha(out[x]) != 0;
            }
        }
        // Pictures without alpha of their own take their transparency from the mask.
        if (bitCount_ != 32 || !anyAlpha)
            ApplyMask(picture);
        return picture;
    }

private:
    bool ReadHeader() {
        if (size_ < 40)
            return false;
        const uint32_t headerSize = U32(p_);
        // Longer headers are accepted: the fields used here lie in the first 40 bytes, and the
        // size then tells where the palette starts.
        if (headerSize < 40 || headerSize > size_)
            return false;
        width_ = I32(p_ + 4);
        const int32_t bothHalves = I32(p_ + 8);
        bitCount_ = U16(p_ + 14);
        const uint32_t compression = U32(p_ + 16);
        const uint32_t coloursUsed = U32(p_ + 32);
        // A 32 x 32 icon stores 64 here. Negative heights fail the range test that follows.
        height_ = bothHalves / 2;
        if (width_ <= 0 || width_ > kMaxIconSide || height_ <= 0 || height_ > kMaxIconSide)
            return false;
        // Only uncompressed rows; the bit-field and run-length forms are not used by icons.
        if (compression != 0)
            return false;
        if (bitCount_ != 1 && bitCount_ != 4 && bitCount_ != 8 && bitCount_ != 16 &&
            bitCount_ != 24 && bitCount_ != 32)
            return false;
        int64_t paletteBytes = 0;
        if (bitCount_ <= 8) {
            const uint32_t most = 1u << bitCount_;
            if (coloursUsed > most)
                return false;
            // A stored 0 means a full palette: at 4 bits, 16 colours in 64 bytes. A smaller count
            // leaves pixel values without a colour, which PaletteColour handles.
            paletteSize_ = coloursUsed ? int(coloursUsed) : int(most);
            paletteBytes = int64_t(paletteSize_) * 4;
        }
        palette_ = p_ + headerSize;
        colourStart_ = headerSize + paletteBytes;
        // Rounds a row up to whole 32-bit words: 17 pixels of 24 bits are 408 bits, (408 + 31) /
        // 32 = 13 words, so 52 bytes.
        colourStride_ = (int64_t(width_) * bitCount_ + 31) / 32 * 4;
        maskStride_ = (int64_t(width_) + 31) / 32 * 4;
        // The palette lies before the colour rows, so this one test covers both, and Pixel can
        // read without checking bounds itself.
        const int64_t colourEnd = colourStart_ + colourStride_ * height_;
        if (colourEnd > size_)
            return false;
        // Some writers leave the mask out; the picture is then opaque where it has no alpha.
        hasMask_ = colourEnd + maskStride_ * height_ <= size_;
        maskStart_ = colourEnd;
        return true;
    }

    // Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 10 is byte 1 shifted
    // right by 5; at 4 bits, an even x takes the upper half. Colour bytes are stored blue first.
    QRgb Pixel(const char* row, int x) const {
        const auto* u = reinterpret_cast<const uint8_t*>(row);
        switch (bitCount_) {
        case 1:
            return PaletteColour((u[x / 8] >> (7 - x % 8)) & 1);
        case 4:
            return PaletteColour((u[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        case 8:
            return PaletteColour(u[x]);
        case 16: {
            const uint16_t v = U16(row + 2 * x);
            return qRgb(Expand5(v >> 10), Expand5(v >> 5), Expand5(v));
        }
        case 24:
            return qRgb(u[3 * x + 2], u[3 * x + 1], u[3 * x]);
        default:
            return qRgba(u[4 * x + 2], u[4 * x + 1], u[4 * x], u[4 * x + 3]);
        }
    }

    // Repeats the top bits in the low ones so that the range reaches both ends: 0 gives 0, 16
    // gives 128 | 4 = 132 and 31 gives 248 | 7 = 255. The mask drops the higher fields that the
    // caller's shift leaves in.
    static int Expand5(int v) {
        v &= 0x1F;
        return (v << 3) | (v >> 2);
    }

    // Indexes past the palette read black, as the display would.
    QRgb PaletteColour(int index) const {
        if (index >= paletteSize_)
            return qRgb(0, 0, 0);
        const auto* c = reinterpret_cast<const uint8_t*>(palette_ + 4 * index);
        return qRgb(c[2], c[1], c[0]);
    }

    // A set mask bit makes the pixel transparent black, and the others are forced to full alpha.
    // Without that, a 32-bit picture whose alpha is 0 throughout would stay invisible.
    void ApplyMask(QImage& picture) const {
        for (int y = 0; y < height_; ++y) {
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const auto* mask = reinterpret_cast<const uint8_t*>(
                p_ + maskStart_ + int64_t(height_ - 1 - y) * maskStride_);
            for (int x = 0; x < width_; ++x) {
                // hasMask_ comes first, so that no mask byte is read when the data ends before the
                // mask does.
                const bool transparent = hasMask_ && ((mask[x / 8] >> (7 - x % 8)) & 1);
                out[x] = transparent ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            }
        }
    }

    const char* p_;
    int64_t size_;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    int paletteSize_ = 0;
    const char* palette_ = nullptr;
    int64_t colourStart_ = 0;
    int64_t colourStride_ = 0;
    int64_t maskStart_ = 0;
    int64_t maskStride_ = 0;
    bool hasMask_ = false;
};

} // namespace

bool ReadIconDirectory(const QByteArray& data, QList<TXIconEntry>& entries) {
    entries.clear();
    if (data.size() < kDirectorySize)
        return false;
    const char* p = data.constData();
    const int count = U16(p + 4);
    // Checks the length of the whole entry table once, so the loop below can read each entry's 16
    // bytes.
    if (U16(p) != 0 || U16(p + 2) != kIconType || count == 0 || count > kMaxIconEntries ||
        kDirectorySize + int64_t(count) * kEntrySize > data.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const char* e = p + kDirectorySize + i * kEntrySize;
        const auto* u = reinterpret_cast<const uint8_t*>(e);
        TXIconEntry entry;
        entry.Width = u[0] ? u[0] : 256;
        entry.Height = u[1] ? u[1] : 256;
        entry.ColorCount = u[2];
        entry.Planes = U16(e + 4);
        entry.BitCount = U16(e + 6);
        entry.BytesInRes = U32(e + 8);
        entry.ImageOffset = U32(e + 12);
        // Both values are 32 bits in the file but held in 64 here, so their sum cannot wrap. One
        // bad entry rejects the whole file, and the entries gathered so far are dropped.
        if (entry.BytesInRes == 0 || entry.ImageOffset + entry.BytesInRes > data.size()) {
            entries.clear();
            return false;
        }
        entries.append(entry);
    }
    return true;
}

int64_t ScreenColorLimit(int screenBits) {
    // A negative depth counts as 0 bits, hence one colour, which keeps the shift count valid.
    if (screenBits <= 8)
        return int64_t(1) << std::max(screenBits, 0);
    if (screenBits <= 16)
        return 65536;
    return kMostColors;
}

// The stored count is read against the entry's own depth: the directory writes 0 for 256
// colours and more, and only a 32-bit entry has more colours than a 16-bit screen shows.
int64_t IconEntryColors(const TXIconEntry& entry) {
    if (entry.ColorCount != 0)
        return entry.ColorCount;
    return entry.BitCount == 32 ? kMostColors : 65536;
}

bool IsBetterIconEntry(const TXIconEntry& candidate, const TXIconEntry& choice,
                       const QSize& requested) {
    // With 32 wanted, 24 beats 48 (off by 8 against 16), and 48 beats 64 (16 against 32). 40 does
    // not beat 24: both are off by 8, but 40 is too large while 24 is not. Equal sides pass.
    auto better = [](int candidateSide, int choiceSide, int wanted) {
        const int d = candidateSide - wanted;
        const int choiceD = choiceSide - wanted;
        return std::abs(d) <= std::abs(choiceD) && (d <= 0 || choiceD >= d);
    };
    return better(candidate.Width, choice.Width, requested.width()) &&
           better(candidate.Height, choice.Height, requested.height());
}

int ChooseIconEntry(const QList<TXIconEntry>& entries, const QSize& requested, int screenBits) {
    if (entries.isEmpty())
        return -1;
    const int64_t screenColors = ScreenColorLimit(screenBits);
    // The first entry is not tested against the screen, so it stands when no later one qualifies.
    int choice = 0;
    for (int i = 1; i < entries.size(); ++i) {
        const int64_t colors = IconEntryColors(entries[i]);
        // The choice never moves to fewer colours, even for a better size. Equal colours and equal
        // sizes pass, so of two such entries the later one wins.
        if (colors <= screenColors && colors >= IconEntryColors(entries[choice]) &&
            IsBetterIconEntry(entries[i], entries[choice], requested))
            choice = i;
    }
    return choice;
}

QImage DecodeIconEntry(const QByteArray& data, const TXIconEntry& entry) {
    // The entry is the caller's and need not come from ReadIconDirectory, so its range is tested
    // again.
    if (entry.ImageOffset < 0 || entry.BytesInRes <= 0 ||
        entry.ImageOffset + entry.BytesInRes > data.size())
        return QImage();
    const QByteArray bytes = data.mid(entry.ImageOffset, entry.BytesInRes);
    // The leading bytes decide the format; the size and depth written in the directory are not
    // consulted.
    if (bytes.startsWith(kPngSignature)) {
        const QImage picture =
            ReadBoundedPicture(bytes, "png", int64_t(kMaxIconSide) * kMaxIconSide, kMaxIconSide);
        // Brings PNG entries to the pixel format that DibReader builds.
        return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
    }
    return DibReader(bytes.constData(), bytes.size()).Decode();
}

int ScreenBitsPerPixel() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    // The fallback of 32 gives the highest colour limit, so without a screen no entry is passed
    // over for its colours.
    return screen && screen->depth() > 0 ? screen->depth() : 32;
}

QSize SystemIconSize() {
    const int side = XCore::ScreenMetrics().System.Icon;
    return side > 0 ? QSize(side, side) : QSize(32, 32);
}

namespace {

// Fills each axis on its own: 0 x 48 with a system size of 32 becomes 32 x 48.
QSize RequestedOrSystem(QSize requested) {
    const QSize system = SystemIconSize();
    if (requested.width() <= 0)
        requested.setWidth(system.width());
    if (requested.height() <= 0)
        requested.setHeight(system.height());
    return requested;
}

} // namespace

QImage ReadBestIconEntry(const QByteArray& data, QSize requested, int screenBits) {
    QList<TXIconEntry> entries;
    if (!ReadIconDirectory(data, entries))
        return QImage();
    // A directory that was read holds at least one entry, so the index cannot be -1.
    const int chosen = ChooseIconEntry(entries, RequestedOrSystem(requested), screenBits);
    return DecodeIconEntry(data, entries[chosen]);
}

QImage ReadIconStream(const QByteArray& data, QSize requested, int screenBits) {
    // Resolved before the call, because the comparison and the scaling below need the real size
    // and not a side of 0.
    requested = RequestedOrSystem(requested);
    const QImage picture = ReadBestIconEntry(data, requested, screenBits);
    if (picture.isNull() || picture.size() == requested)
        return picture;
    return picture.scaled(requested, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace XMedia
