/*
 * Turns a picture into JPEG bytes in memory through libjpeg. CompressJpeg converts it to 24-bit
 * RGB and fills a job with the error handlers, then Compress runs the libjpeg calls in order. A
 * fatal error jumps back into Compress, which returns false, and CompressJpeg destroys the
 * compressor either way.
 */
#include "appframe/images/jpeg_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace XMedia {

namespace {

// Everything the compressor touches lives here, outside the frame that calls setjmp.
struct CompressJob {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Jump{};
    unsigned char* Output = nullptr;
    unsigned long Size = 0;
    QImage Rgb;
};

// libjpeg requires that error_exit not return; its default handler would end the process.
void OnErrorExit(j_common_ptr info) {
    std::longjmp(static_cast<CompressJob*>(info->client_data)->Jump, 1);
}

void OnOutputMessage(j_common_ptr) {}

// The part that may jump back: no object with a destructor lives in this frame.
bool Compress(CompressJob* job, int quality) {
    jpeg_compress_struct* info = &job->Info;
    if (setjmp(job->Jump))
        return false;
    jpeg_create_compress(info);
    // Output starts null, so libjpeg allocates the buffer; Output and Size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(info, &job->Output, &job->Size);
    info->image_width = JDIMENSION(job->Rgb.width());
    info->image_height = JDIMENSION(job->Rgb.height());
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    info->optimize_coding = TRUE;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        auto* row = const_cast<JSAMPLE*>(job->Rgb.constScanLine(int(info->next_scanline)));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

QByteArray CompressJpeg(const QImage& picture, int quality) {
    if (picture.isNull())
        return {};
    CompressJob job;
    job.Rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (job.Rgb.isNull())
        return {};
    job.Info.err = jpeg_std_error(&job.Errors);
    job.Errors.error_exit = &OnErrorExit;
    job.Errors.output_message = &OnOutputMessage;
    // jpeg_create_compress zeroes the struct but keeps err and client_data, so both can be set
    // first.
    job.Info.client_data = &job;
    // Quality is clamped, so 0 compresses as 1 and 150 as 100.
    const bool made = Compress(&job, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&job.Info);
    QByteArray bytes;
    if (made)
        bytes = QByteArray(reinterpret_cast<const char*>(job.Output), qsizetype(job.Size));
    std::free(job.Output);
    return bytes;
}

} // namespace XMedia
