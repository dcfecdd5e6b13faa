#pragma once
// JPEG pictures compressed with libjpeg at test time, for the fixtures of every subsystem.
#include <QByteArray>
#include <vector>

namespace fixtures {

enum class JpegColours { Rgb, Grey, AdobeCmyk };

// What the pixels show. Halves: the left half red and the right half blue (grey: mid grey;
// CMYK: pure cyan). Gradient: components rising across, rising down, and (x + y) mod 256.
// Texture: every component differing from block to block, with sharp edges.
enum class JpegPattern { Halves, Gradient, Texture };

// One scan of a progressive picture: the components it carries (by index), the band of
// coefficients it sends (zigzag order, 0 the DC) and its successive approximation bits.
struct JpegScan {
    std::vector<int> Components;
    int Ss = 0;
    int Se = 0;
    int Ah = 0;
    int Al = 0;
};

struct JpegPicture {
    int Width = 64;
    int Height = 48;
    bool Progressive = false;
    JpegColours Colours = JpegColours::Rgb;
    JpegPattern Pattern = JpegPattern::Halves;
    // Every component at the picture's resolution (4:4:4) in place of half-resolution chroma.
    bool FullChroma = false;
    // The scans of a progressive picture in the order written; empty: libjpeg's simple
    // progression.
    std::vector<JpegScan> Scans{};
    int Quality = 90;
    // False drops the JFIF APP0 segment that libjpeg writes first by default (RGB, grey).
    bool Jfif = true;
    // The body of an APP1 segment (an EXIF block) written after the start; none when empty.
    QByteArray App1;
};

QByteArray CompressJpeg(const JpegPicture& picture);

} // namespace fixtures
