/*
 * Builds small pictures in memory and turns them into PNG, bitmap and icon file bytes for tests,
 * including files whose headers disagree with the pixels behind them. Solid and Halves paint the
 * images and Encode passes them through Qt's writers; the two Declaring functions then overwrite
 * size fields at fixed offsets in the encoded bytes. WriteIcon makes the image of each entry
 * first, because the directory in front of them must state their lengths and offsets.
 */
#include "picture_fixtures.h"

#include <QBuffer>
#include <QtEndian>
#include <zlib.h>

namespace fixtures {

namespace {

void PutLe16(QByteArray& b, int v) {
    char bytes[2];
    qToLittleEndian<uint16_t>(uint16_t(v), bytes);
    b.append(bytes, 2);
}

void PutLe32(QByteArray& b, uint32_t v) {
    char bytes[4];
    qToLittleEndian<uint32_t>(v, bytes);
    b.append(bytes, 4);
}

// Row bytes of a bitmap row of Bits bits per pixel, padded to 4 bytes.
int Stride(int w, int bits) {
    // Rounds up to whole 32-bit units: 16 pixels at 1 bit give 47 / 32 * 4 = 4 bytes, at 24 bits
    // 415 / 32 * 4 = 48.
    return (w * bits + 31) / 32 * 4;
}

} // namespace

QImage Solid(int w, int h, const QColor& colour) {
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

QImage Halves(int w, int h, const QColor& left, const QColor& right) {
    QImage picture = Solid(w, h, right);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            picture.setPixelColor(x, y, left);
    return picture;
}

QByteArray Encode(const QImage& picture, const char* format) {
    QByteArray bytes;
    // A buffer has no file name from which Qt could derive the format, so save is told it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray PngDeclaring(int w, int h) {
    QByteArray png = Encode(Solid(1, 1, Qt::red), "png");
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, then the CRC at 29.
    qToBigEndian<uint32_t>(uint32_t(w), png.data() + 16);
    qToBigEndian<uint32_t>(uint32_t(h), png.data() + 20);
    // A PNG checksum covers the chunk type and its data, here 4 + 13 = 17 bytes from offset 12.
    // Both sizes lie in that range, so they have to be written before it is computed.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    qToBigEndian<uint32_t>(uint32_t(crc), png.data() + 29);
    return png;
}

QByteArray BmpDeclaring(int w, int h) {
    QByteArray bmp = Encode(Solid(1, 1, Qt::red).convertToFormat(QImage::Format_RGB32), "bmp");
    // The width follows the 14-byte file header and the info header's own 4-byte size, hence 18. A
    // bitmap has no checksum to mend.
    qToLittleEndian<int32_t>(w, bmp.data() + 18);
    qToLittleEndian<int32_t>(h, bmp.data() + 22);
    return bmp;
}

QByteArray IconDib(const IconEntry& entry) {
    const int w = entry.Size, h = entry.Size, bits = entry.BitCount;
    QByteArray dib;
    PutLe32(dib, 40);
    PutLe32(dib, uint32_t(w));
    // An icon counts colour and mask rows together, so 16 is stored as 32. NoMask leaves this
    // doubled height as it is.
    PutLe32(dib, uint32_t(2 * h));
    PutLe16(dib, 1);
    PutLe16(dib, bits);
    for (int i = 0; i < 6; ++i)
        PutLe32(dib, 0);
    // Palettes: index 0 black, index 1 the colour.
    if (bits <= 8)
        for (int i = 0; i < (1 << bits); ++i) {
            const QColor c = i == 1 ? entry.Colour : QColor(Qt::black);
            dib.append(char(c.blue())).append(char(c.green())).append(char(c.red())).append('\0');
        }
    const int stride = Stride(w, bits);
    // The rows are identical, so the bottom-up order of bitmaps needs no care. The right half
    // keeps its zero bytes: index 0, black, or alpha 0 at 32 bits.
    for (int y = 0; y < h; ++y) {
        QByteArray row(stride, '\0');
        auto* u = reinterpret_cast<uint8_t*>(row.data());
        for (int x = 0; x < w / 2; ++x) {
            const QColor c = entry.Colour;
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 3 sets 0x10.
                u[x / 8] |= uint8_t(0x80 >> (x % 8));
                break;
            case 4:
                u[x / 2] |= uint8_t(x % 2 ? 0x01 : 0x10);
                break;
            case 8:
                u[x] = 1;
                break;
            case 16:
                // Five bits a channel with red on top: pure red becomes 31 << 10 = 0x7C00.
                qToLittleEndian<uint16_t>(
                    uint16_t((c.red() >> 3) << 10 | (c.green() >> 3) << 5 | (c.blue() >> 3)),
                    row.data() + 2 * x);
                break;
            case 24:
                u[3 * x] = uint8_t(c.blue());
                u[3 * x + 1] = uint8_t(c.green());
                u[3 * x + 2] = uint8_t(c.red());
                break;
            default:
                u[4 * x] = uint8_t(c.blue());
                u[4 * x + 1] = uint8_t(c.green());
                u[4 * x + 2] = uint8_t(c.red());
                u[4 * x + 3] = entry.ZeroAlpha ? 0 : 255;
            }
        }
        dib.append(row);
    }
    if (!entry.NoMask) {
        // A set mask bit means transparent. At size 16 a row is 00 FF and two bytes of padding.
        const int maskStride = Stride(w, 1);
        for (int y = 0; y < h; ++y) {
            QByteArray row(maskStride, '\0');
            for (int x = w / 2; x < w; ++x)
                row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
            dib.append(row);
        }
    }
    return dib;
}

QByteArray WriteIcon(const QList<IconEntry>& entries) {
    QList<QByteArray> images;
    for (const IconEntry& entry : entries)
        images.append(
            entry.BitCount == 0
                ? Encode(Halves(entry.Size, entry.Size, entry.Colour, Qt::transparent), "png")
                : IconDib(entry));
    QByteArray file;
    PutLe16(file, 0);
    PutLe16(file, 1);
    PutLe16(file, int(entries.size()));
    // Images start after the 6-byte header and 16 bytes per entry: with two entries the first lies
    // at 38.
    uint32_t offset = 6 + 16 * uint32_t(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const IconEntry& entry = entries[i];
        const int stored = entry.StoredColorCount >= 0 ? entry.StoredColorCount
                           : entry.BitCount == 1       ? 2
                           : entry.BitCount == 4       ? 16
                                                       : 0;
        // The size field is one byte, so 256 is stored as 0, which the icon format reads as 256.
        file.append(char(entry.Size & 0xFF)).append(char(entry.Size & 0xFF));
        file.append(char(stored)).append('\0');
        PutLe16(file, 1);
        PutLe16(file, entry.BitCount == 0 ? 32 : entry.BitCount);
        PutLe32(file, uint32_t(images[i].size()));
        PutLe32(file, offset);
        offset += uint32_t(images[i].size());
    }
    for (const QByteArray& image : images)
        file.append(image);
    return file;
}

} // namespace fixtures
