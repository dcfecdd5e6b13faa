#pragma once
// Pictures and icon files made at test time.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

namespace fixtures {

// W x H of one colour (ARGB32, so a colour with alpha stays as it is).
QImage Solid(int w, int h, const QColor& colour);
// The left half Left, the right half Right.
QImage Halves(int w, int h, const QColor& left, const QColor& right);
// Picture encoded by Qt as a file of Format ("png", "bmp").
QByteArray Encode(const QImage& picture, const char* format);
// A PNG file whose header declares W x H (its checksum mended) over a 1 x 1 picture.
QByteArray PngDeclaring(int w, int h);
// A bitmap file whose header declares W x H over a 1 x 1 picture.
QByteArray BmpDeclaring(int w, int h);

struct IconEntry {
    int Size = 16;
    // 1, 4, 8, 16, 24 or 32; 0 writes the entry as a PNG.
    int BitCount = 32;
    // The left half; the right half is transparent through the mask (and alpha at 32 bits).
    QColor Colour = Qt::red;
    // -1: what writers store (2 and 16 colours for 1 and 4 bits, 0 otherwise).
    int StoredColorCount = -1;
    // 32 bits only: every alpha byte 0, so that the mask decides.
    bool ZeroAlpha = false;
    // Leaves the mask rows out.
    bool NoMask = false;
};

// An icon file of the entries, in order.
QByteArray WriteIcon(const QList<IconEntry>& entries);
// The bitmap of one entry as the file stores it (header, palette, colour rows, mask rows).
QByteArray IconDib(const IconEntry& entry);

} // namespace fixtures
