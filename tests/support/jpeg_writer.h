#pragma once
// JPEG pictures compressed with libjpeg at test time, for the fixtures of every subsystem.
#include <QByteArray>

namespace fixtures {

enum class JpegColours { Rgb, Grey, AdobeCmyk };

// What the pixels show. Halves: the left half red and the right half blue (grey: mid grey;
// CMYK: pure cyan). Gradient: components rising across, rising down, and (x + y) mod 256.
// Texture: every component differing from block to block, with sharp edges.
enum class JpegPattern { Halves, Gradient, Texture };

struct JpegPicture {
    int Width = 64;
    int Height = 48;
    bool Progressive = false;
    JpegColours Colours = JpegColours::Rgb;
    JpegPattern Pattern = JpegPattern::Halves;
    int Quality = 90;
    // False drops the JFIF APP0 segment that libjpeg writes first by default (RGB, grey).
    bool Jfif = true;
    // The body of an APP1 segment (an EXIF block) written after the start; none when empty.
    QByteArray App1;
};

QByteArray CompressJpeg(const JpegPicture& picture);

} // namespace fixtures
