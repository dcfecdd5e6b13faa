#include "jpeg_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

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
    QByteArray thumb;
    if (recipe.ExifThumbnail)
        thumb = WriteJpeg(JpegRecipe{16, 16, false, false, JpegColours::Rgb});

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(recipe.Width);
    info.image_height = JDIMENSION(recipe.Height);
    switch (recipe.Colours) {
    case JpegColours::Rgb:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case JpegColours::Grey:
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColours::AdobeCmyk:
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        break;
    }
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (recipe.Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (recipe.ExifThumbnail) {
        const QByteArray exif = ExifBlock(thumb);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    }
    std::vector<JSAMPLE> row(size_t(recipe.Width) * size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < recipe.Width; ++x) {
            JSAMPLE* p = row.data() + size_t(x) * size_t(info.input_components);
            const bool left = x < recipe.Width / 2;
            switch (recipe.Colours) {
            case JpegColours::Rgb:
                p[0] = left ? 255 : 0;
                p[1] = 0;
                p[2] = left ? 0 : 255;
                break;
            case JpegColours::Grey:
                p[0] = 128;
                break;
            case JpegColours::AdobeCmyk:
                // Adobe's inverted convention: 0 is full ink, so this is pure cyan.
                p[0] = 0;
                p[1] = 255;
                p[2] = 255;
                p[3] = 255;
                break;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray result(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return result;
}

QByteArray WithFrameSize(QByteArray jpeg, int width, int height) {
    // The first start-of-frame marker (baseline C0 or progressive C2) after the image start.
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) != 0xFF || (marker != 0xC0 && marker != 0xC2))
            continue;
        jpeg[i + 5] = char(height >> 8);
        jpeg[i + 6] = char(height & 0xFF);
        jpeg[i + 7] = char(width >> 8);
        jpeg[i + 8] = char(width & 0xFF);
        break;
    }
    return jpeg;
}

} // namespace fixtures
