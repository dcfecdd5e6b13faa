#include "appframe/images/jpeg_image.h"

#include "appframe/images/drawing.h"
#include "host/owned.h"

#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace XMedia {

X_DEFINE_CLASS(TXJPEGImage)

namespace {

constexpr size_t kReadChunk = 64 * 1024;
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// Everything the decoder touches lives here, outside the frame that calls setjmp, so that
// a jump back leaves no object half-destroyed. libjpeg's default error exit ends the
// process; ours jumps back instead.
struct DecodeJob {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Jump{};
    // The stream source.
    jpeg_source_mgr Source{};
    host::Stream* Stream = nullptr;
    qint64 Remaining = 0;
    std::exception_ptr StreamFailure;
    std::vector<JOCTET> Buffer;
    // Request and results.
    TXSize Box;
    TXSize ImageSize;
    int Denominator = 1;
    QImage* Bitmap = nullptr;
    std::vector<JSAMPLE> CmykRow;
};

DecodeJob* JobOf(j_common_ptr info) {
    return static_cast<DecodeJob*>(info->client_data);
}

void OnErrorExit(j_common_ptr info) {
    std::longjmp(JobOf(info)->Jump, 1);
}

// Warnings about corrupt entropy data are stepped over; running out of data is not.
void OnEmitMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(JobOf(info)->Jump, 1);
}

void OnOutputMessage(j_common_ptr) {}

void OnInitSource(j_decompress_ptr) {}
void OnTermSource(j_decompress_ptr) {}

boolean OnFillInput(j_decompress_ptr info) {
    DecodeJob* job = JobOf(reinterpret_cast<j_common_ptr>(info));
    qint64 got = 0;
    bool failed = false;
    try {
        const qint64 want = std::min<qint64>(job->Remaining, qint64(job->Buffer.size()));
        got = want > 0 ? job->Stream->Read(job->Buffer.data(), want) : 0;
    } catch (...) {
        job->StreamFailure = std::current_exception();
        failed = true;
    }
    if (failed)
        ERREXIT(info, JERR_FILE_READ);
    if (got <= 0) {
        // The data ended: hand out an end marker, as libjpeg's own sources do, after the
        // warning that ends this decode.
        WARNMS(info, JWRN_JPEG_EOF);
        job->Source.next_input_byte = kFakeEndOfImage;
        job->Source.bytes_in_buffer = sizeof kFakeEndOfImage;
        return TRUE;
    }
    job->Remaining -= got;
    job->Source.next_input_byte = job->Buffer.data();
    job->Source.bytes_in_buffer = size_t(got);
    return TRUE;
}

void OnSkipInput(j_decompress_ptr info, long count) {
    DecodeJob* job = JobOf(reinterpret_cast<j_common_ptr>(info));
    if (count <= 0)
        return;
    if (size_t(count) <= job->Source.bytes_in_buffer) {
        job->Source.next_input_byte += count;
        job->Source.bytes_in_buffer -= size_t(count);
        return;
    }
    qint64 beyond = qint64(count) - qint64(job->Source.bytes_in_buffer);
    job->Source.bytes_in_buffer = 0;
    beyond = std::min(beyond, job->Remaining);
    bool failed = false;
    try {
        job->Stream->Seek(beyond, host::SeekOrigin::Current);
    } catch (...) {
        job->StreamFailure = std::current_exception();
        failed = true;
    }
    if (failed)
        ERREXIT(info, JERR_FILE_READ);
    job->Remaining -= beyond;
}

// Adobe's CMYK pictures store inverted values; plain CMYK ones do not.
void CmykToBgra(const JSAMPLE* cmyk, uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, out += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = uint8_t(y * k / 255);
        out[1] = uint8_t(m * k / 255);
        out[2] = uint8_t(c * k / 255);
        out[3] = 0xFF;
    }
}

int64_t ReducedSide(int32_t side, int denominator) {
    return (int64_t(side) + denominator - 1) / denominator;
}

// The decode proper. No object with a destructor is created in this frame after setjmp.
bool RunDecode(DecodeJob* job) {
    jpeg_decompress_struct* info = &job->Info;
    if (setjmp(job->Jump)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    info->client_data = job;
    info->mem->max_memory_to_use = TXJPEGImage::MaxDecoderMemory;
    info->src = &job->Source;
    jpeg_read_header(info, TRUE);

    job->ImageSize = TXSize{int32_t(info->image_width), int32_t(info->image_height)};
    int denominator = JpegScaleDenominator(job->ImageSize, job->Box);
    while (ReducedSide(job->ImageSize.Width, denominator) *
               ReducedSide(job->ImageSize.Height, denominator) >
           TXJPEGImage::MaxDecodedPixels) {
        if (denominator == 8) {
            jpeg_destroy_decompress(info);
            return false;
        }
        denominator *= 2;
    }
    job->Denominator = denominator;
    info->scale_num = 1;
    info->scale_denom = unsigned(denominator);
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(info);

    *job->Bitmap = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB32);
    if (job->Bitmap->isNull()) {
        jpeg_destroy_decompress(info);
        return false;
    }
    if (cmyk)
        job->CmykRow.resize(size_t(info->output_width) * 4);
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        uchar* line = job->Bitmap->scanLine(int(info->output_scanline));
        JSAMPROW row = cmyk ? job->CmykRow.data() : line;
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            jpeg_destroy_decompress(info);
            return false;
        }
        if (cmyk)
            CmykToBgra(row, line, info->output_width, info->saw_Adobe_marker);
    }
    // Every row is decoded; whatever follows the last scan (or its absence) does not matter.
    jpeg_destroy_decompress(info);
    return true;
}

} // namespace

int JpegScaleDenominator(const TXSize& image, const TXSize& box) {
    if (box.Width <= 0 || box.Height <= 0)
        return 1;
    const TXSize cover = FitSizeProportional(image.Width, image.Height, box.Width, box.Height);
    for (int d : {8, 4, 2})
        if (ReducedSide(image.Width, d) >= cover.Width &&
            ReducedSide(image.Height, d) >= cover.Height)
            return d;
    return 1;
}

bool TXJPEGImage::LoadFromStream(host::Stream* stream, const TXSize& box, qint64 limit) {
    Clear();
    if (!stream || limit <= 0)
        return false;
    DecodeJob job;
    job.Info.err = jpeg_std_error(&job.Errors);
    job.Errors.error_exit = &OnErrorExit;
    job.Errors.emit_message = &OnEmitMessage;
    job.Errors.output_message = &OnOutputMessage;
    job.Source.init_source = &OnInitSource;
    job.Source.fill_input_buffer = &OnFillInput;
    job.Source.skip_input_data = &OnSkipInput;
    job.Source.resync_to_restart = &jpeg_resync_to_restart;
    job.Source.term_source = &OnTermSource;
    job.Stream = stream;
    job.Remaining = std::min(limit, MaxCompressedBytes);
    job.Buffer.resize(kReadChunk);
    job.Box = box;
    QImage decoded;
    job.Bitmap = &decoded;

    const bool ok = RunDecode(&job);
    if (job.StreamFailure)
        std::rethrow_exception(job.StreamFailure);
    if (!ok)
        return false;
    bitmap_ = std::move(decoded);
    imageSize_ = job.ImageSize;
    scale_ = TXJPEGScale(job.Denominator);
    return true;
}

bool TXJPEGImage::LoadFromData(const QByteArray& data, const TXSize& box) {
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(data));
    if (!LoadFromStream(stream.get(), box, data.size()))
        return false;
    data_ = data;
    return true;
}

void TXJPEGImage::Clear() {
    bitmap_ = QImage();
    data_.clear();
    imageSize_.Clear();
    scale_ = TXJPEGScale::FullSize;
}

void TXJPEGImage::Draw(QPainter& painter, const QRect& rect) const {
    if (!bitmap_.isNull())
        painter.drawImage(rect, bitmap_);
}

} // namespace XMedia
