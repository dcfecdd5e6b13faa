/*
 * Paints a pattern row by row and feeds it to libjpeg, which compresses into memory. The order of
 * calls matters: jpeg_set_defaults derives its settings from the input colour space, so that is
 * set before it, while quality, sampling and scans override the defaults and come after. The APP1
 * marker has to go between the start of the compression and the first row.
 */
#include "tests/support/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

namespace {

void fillHalves(JSAMPLE* p, JpegColours colours, bool left) {
    switch (colours) {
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

void fillGradient(JSAMPLE* p, int components, const JpegPicture& picture, int x, int y) {
    // The ramps stop short of 255: at width 64 the last column gives 63 * 255 / 64 = 251. The
    // fixed fourth value means no black ink in inverted CMYK.
    const int values[4] = {x * 255 / picture.Width, y * 255 / picture.Height, (x + y) & 0xFF, 255};
    for (int c = 0; c < components; ++c)
        p[c] = JSAMPLE(values[c]);
}

void fillTexture(JSAMPLE* p, int components, int x, int y) {
    // The integer divisions hold the last term constant over tiles of 9 by 7 pixels, which makes
    // the edges: at y = 7 it jumps from 0 to 11 between x = 8 and x = 9.
    for (int c = 0; c < components; ++c)
        p[c] = JSAMPLE((x * (3 + c) + y * (5 - c) + (x / 9) * (y / 7) * 11) & 0xFF);
}

} // namespace

QByteArray CompressJpeg(const JpegPicture& picture) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler exits the process on a fatal error, so the calls below have no failure
    // to check.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Null and zero make libjpeg allocate the buffer itself; both values are final only after
    // jpeg_finish_compress, and the caller frees it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(picture.Width);
    info.image_height = JDIMENSION(picture.Height);
    switch (picture.Colours) {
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
    jpeg_set_quality(&info, picture.Quality, TRUE);
    // This can only switch the header off; for CMYK libjpeg leaves it off by default.
    if (!picture.Jfif)
        info.write_JFIF_header = FALSE;
    // By default libjpeg samples luma 2x2 against 1x1 for chroma; equal factors leave no component
    // reduced.
    if (picture.FullChroma)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    // The script is read while the scans are written, up to the end of the compression.
    std::vector<jpeg_scan_info> scans;
    for (const JpegScan& scan : picture.Scans) {
        jpeg_scan_info written{};
        written.comps_in_scan = int(scan.Components.size());
        for (size_t i = 0; i < scan.Components.size() && i < MAX_COMPS_IN_SCAN; ++i)
            written.component_index[i] = scan.Components[i];
        written.Ss = scan.Ss;
        written.Se = scan.Se;
        written.Ah = scan.Ah;
        written.Al = scan.Al;
        scans.push_back(written);
    }
    if (picture.Progressive && scans.empty())
        jpeg_simple_progression(&info);
    // A script given in Scans is used even when Progressive is false.
    if (!scans.empty()) {
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    if (!picture.App1.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1,
                          reinterpret_cast<const JOCTET*>(picture.App1.constData()),
                          unsigned(picture.App1.size()));
    const int components = info.input_components;
    std::vector<JSAMPLE> row(size_t(picture.Width) * size_t(components));
    // jpeg_write_scanlines advances next_scanline, which both supplies y and ends the loop.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < picture.Width; ++x) {
            JSAMPLE* p = row.data() + size_t(x) * size_t(components);
            // An odd width gives the right half the extra column: at 65, columns 0 to 31 are left
            // and 32 to 64 right.
            if (picture.Pattern == JpegPattern::Halves)
                fillHalves(p, picture.Colours, x < picture.Width / 2);
            else if (picture.Pattern == JpegPattern::Gradient)
                fillGradient(p, components, picture, x, y);
            else
                fillTexture(p, components, x, y);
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

} // namespace fixtures
