#pragma once
// JPEG files written with libjpeg at test time.
#include "tests/support/jpeg_writer.h"

namespace fixtures {

struct JpegRecipe {
    int Width = 64;
    int Height = 48;
    bool Progressive = false;
    // An EXIF block (APP1) with a 16x16 thumbnail, as cameras write it.
    bool ExifThumbnail = false;
    JpegColours Colours = JpegColours::Rgb;
    // A pattern that differs from block to block in place of the flat halves (RGB and grey).
    bool Textured = false;
    // Every component at full resolution (4:4:4) in place of half-resolution chroma.
    bool FullChroma = false;
    // The progressive scans in their order (empty: libjpeg's simple progression).
    std::vector<JpegScan> Scans{};
};

// The left half red, the right half blue (grey: mid grey; CMYK: pure cyan), or the texture.
QByteArray WriteJpeg(const JpegRecipe& recipe);

// The JPEG with the width and height of its frame header replaced.
QByteArray WithFrameSize(QByteArray jpeg, int width, int height);

} // namespace fixtures
