/*
 * Builds JPEG test data in memory. WriteJpeg copies a recipe into a JpegPicture for CompressJpeg,
 * and for an EXIF thumbnail first calls itself and wraps the small result with ExifBlock.
 * WithFrameSize works on finished bytes and changes the declared size, not the image data.
 */
#include "jpeg_fixtures.h"

namespace fixtures {

namespace {

void PutLe16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void PutLe32(QByteArray& b, uint32_t v) {
    PutLe16(b, int(v & 0xFFFF));
    PutLe16(b, int(v >> 16));
}

// "Exif\0\0", a little-endian TIFF header, an empty IFD0 and an IFD1 that points at Thumb.
QByteArray ExifBlock(const QByteArray& thumb) {
    QByteArray tiff("II*\0", 4);
    PutLe32(tiff, 8);
    PutLe16(tiff, 0);
    PutLe32(tiff, 14);
    // IFD1 starts at 14, after the 8-byte header and the 6 bytes of IFD0. Its count, entries and
    // closing offset end at 56, counted from the TIFF header and not from "Exif".
    const uint32_t thumbAt = 14 + 2 + 3 * 12 + 4;
    PutLe16(tiff, 3);
    const auto entry = [&](int tag, int type, uint32_t value) {
        PutLe16(tiff, tag);
        PutLe16(tiff, type);
        PutLe32(tiff, 1);
        PutLe32(tiff, value);
    };
    entry(0x0103, 3, 6);
    entry(0x0201, 4, thumbAt);
    entry(0x0202, 4, uint32_t(thumb.size()));
    PutLe32(tiff, 0);
    tiff.append(thumb);
    return QByteArray("Exif\0\0", 6) + tiff;
}

} // namespace

QByteArray WriteJpeg(const JpegRecipe& recipe) {
    JpegPicture picture;
    picture.Width = recipe.Width;
    picture.Height = recipe.Height;
    picture.Progressive = recipe.Progressive;
    picture.Colours = recipe.Colours;
    if (recipe.Textured)
        picture.Pattern = JpegPattern::Texture;
    picture.FullChroma = recipe.FullChroma;
    picture.Scans = recipe.Scans;
    // The inner recipe leaves ExifThumbnail false, which ends the recursion after one level.
    if (recipe.ExifThumbnail)
        picture.App1 = ExifBlock(WriteJpeg(JpegRecipe{16, 16, false, false, JpegColours::Rgb}));
    return CompressJpeg(picture);
}

QByteArray WithFrameSize(QByteArray jpeg, int width, int height) {
    // The first start-of-frame marker (baseline C0 or progressive C2) after the image start.
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) != 0xFF || (marker != 0xC0 && marker != 0xC2))
            continue;
        // Marker, length and precision take five bytes; height then precedes width, high byte
        // first, so 20000 becomes 4E 20.
        jpeg[i + 5] = char(height >> 8);
        jpeg[i + 6] = char(height & 0xFF);
        jpeg[i + 7] = char(width >> 8);
        jpeg[i + 8] = char(width & 0xFF);
        break;
    }
    return jpeg;
}

} // namespace fixtures
