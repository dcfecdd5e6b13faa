#include "appframe/images/jpeg_image.h"

#include "appframe/images/decode_budget.h"
#include "appframe/images/drawing.h"
#include "host/owned.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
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

// The coefficient buffers of pictures in several scans (every block of the picture), kept
// between decodes: fresh memory costs a page fault per page and the zeroing of it, which for
// a 12 MP photo is most of its thumbnail. What the decodes hold and what waits here stays
// within the decode budget's limit: new memory is taken only after dropping cached buffers
// beyond it.
struct FreeBlocks {
    void operator()(JBLOCK* blocks) const { std::free(blocks); }
};

struct CoefficientBuffer {
    std::unique_ptr<JBLOCK[], FreeBlocks> Blocks;
    size_t Count = 0;
    int64_t Bytes() const { return int64_t(Count) * int64_t(sizeof(JBLOCK)); }

    // Makes the buffer Count blocks long keeping the pages it has: a large block is moved or
    // cut by the system without copying, so only what it grows by is fresh memory. False
    // (the buffer as it was) when memory ran out.
    bool Reshape(size_t count) {
        void* moved = std::realloc(Blocks.get(), count * sizeof(JBLOCK));
        if (!moved)
            return false;
        (void)Blocks.release();
        Blocks.reset(static_cast<JBLOCK*>(moved));
        Count = count;
        return true;
    }
};

class CoefficientCache {
public:
    static CoefficientCache& Shared() {
        static CoefficientCache cache;
        return cache;
    }

    // A buffer of at least Count blocks, not zeroed; empty when memory ran out. The cached
    // buffer nearest in size is reused: one larger than asked is lent whole when the budget
    // has room for its excess beside the decode's reservation (which then holds it), and is
    // cut to Count otherwise; a smaller one grows to Count. So what the decodes hold is never
    // more than the budget granted, and what waits here is dropped while the two exceed its
    // limit.
    CoefficientBuffer Take(size_t count, TXDecodeReservation& reservation,
                           const TXDecodeBudget* budget) {
        std::lock_guard lock(mutex_);
        const int64_t wanted = int64_t(count) * int64_t(sizeof(JBLOCK));
        auto best = free_.end();
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (best == free_.end()) {
                best = it;
                continue;
            }
            const bool fits = it->Count >= count, bestFits = best->Count >= count;
            if (fits ? !bestFits || it->Count < best->Count : !bestFits && it->Count > best->Count)
                best = it;
        }
        CoefficientBuffer buffer;
        if (best != free_.end()) {
            buffer = std::move(*best);
            free_.erase(best);
            cachedBytes_ -= buffer.Bytes();
            const bool lentWhole =
                buffer.Count >= count &&
                (buffer.Bytes() == wanted || reservation.TryGrow(buffer.Bytes() - wanted));
            if (!lentWhole && !buffer.Reshape(count))
                buffer = CoefficientBuffer{};
        }
        while (!free_.empty() && cachedBytes_ + budget->InUse() > budget->Limit()) {
            cachedBytes_ -= free_.front().Bytes();
            free_.erase(free_.begin());
        }
        if (!buffer.Blocks) {
            buffer.Blocks.reset(static_cast<JBLOCK*>(std::malloc(count * sizeof(JBLOCK))));
            buffer.Count = buffer.Blocks ? count : 0;
        }
        lentBytes_ += buffer.Bytes();
        peakBytes_ = std::max(peakBytes_, cachedBytes_ + lentBytes_);
        return buffer;
    }

    void Give(CoefficientBuffer buffer) {
        if (!buffer.Blocks)
            return;
        std::lock_guard lock(mutex_);
        lentBytes_ -= buffer.Bytes();
        cachedBytes_ += buffer.Bytes();
        free_.push_back(std::move(buffer));
    }

    void Drop() {
        std::lock_guard lock(mutex_);
        free_.clear();
        cachedBytes_ = 0;
        peakBytes_ = lentBytes_;
    }

    int64_t Peak() {
        std::lock_guard lock(mutex_);
        return peakBytes_;
    }

private:
    std::mutex mutex_;
    std::vector<CoefficientBuffer> free_;
    int64_t cachedBytes_ = 0;
    int64_t lentBytes_ = 0; // held by decodes now
    int64_t peakBytes_ = 0; // the most held and cached at once since the last drop
};

// One component's coefficient array as the decoder asks for it: rows of blocks, laid out in
// the decode's buffer.
struct CoefficientArray {
    JDIMENSION BlocksPerRow = 0;
    JDIMENSION Rows = 0;
    bool PreZero = false;
    std::vector<JBLOCKROW> RowPointers;
};

// A picture whose components are all drawn from their DC coefficients alone, with only the
// scans that send them read, never has another coefficient of a block written or read. Its rows are
// laid out interleaved: the rows of a stripe of 64 share one row of blocks, each row offset
// by one coefficient, so that every block's DC has a place of its own and the array takes a
// 64th of the memory. One block more at the end takes what a stray write past a block's DC
// (a scan of unusual order in a damaged file) could reach.
constexpr JDIMENSION kDcRowsPerStripe = DCTSIZE2;

size_t ArrayBlocks(JDIMENSION blocksPerRow, JDIMENSION rows, bool dcOnly) {
    if (!dcOnly)
        return size_t(blocksPerRow) * rows;
    return size_t((rows + kDcRowsPerStripe - 1) / kDcRowsPerStripe) * blocksPerRow + 1;
}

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
    // The decoder's working memory, held from the budget while the decode runs.
    TXDecodeBudget* Budget = nullptr;
    TXDecodeReservation Reservation;
    int64_t CoefficientBytes = 0; // reserved for the coefficient arrays
    // The coefficient arrays, served from Coefficients in place of the decoder's own memory.
    std::array<CoefficientArray, MAX_COMPONENTS> Arrays;
    int ArrayCount = 0;
    CoefficientBuffer Coefficients;
    // The components (in the order the decoder asks for their arrays) drawn from their DC
    // coefficients alone.
    std::array<bool, MAX_COMPONENTS> DcOnly{};
    // Whether that layout may be used, and whether a scan came that it cannot hold (detail
    // before every DC is in): the decode is then run again with whole blocks.
    bool DcLayoutAllowed = true;
    bool DcLayoutOutgrown = false;
    void (*RealizeOwnArrays)(j_common_ptr) = nullptr;
};

DecodeJob* JobOf(j_common_ptr info) {
    return static_cast<DecodeJob*>(info->client_data);
}

jvirt_barray_ptr OnRequestBlocks(j_common_ptr info, int pool, boolean preZero,
                                 JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION) {
    DecodeJob* job = JobOf(info);
    if (pool != JPOOL_IMAGE || job->ArrayCount >= MAX_COMPONENTS)
        ERREXIT1(info, JERR_BAD_POOL_ID, pool);
    CoefficientArray& array = job->Arrays[size_t(job->ArrayCount++)];
    array.BlocksPerRow = blocksPerRow;
    array.Rows = rows;
    array.PreZero = preZero != 0;
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

void OnRealizeArrays(j_common_ptr info) {
    DecodeJob* job = JobOf(info);
    job->RealizeOwnArrays(info);
    if (job->ArrayCount == 0)
        return;
    size_t total = 0;
    for (int i = 0; i < job->ArrayCount; ++i) {
        const CoefficientArray& array = job->Arrays[size_t(i)];
        total += ArrayBlocks(array.BlocksPerRow, array.Rows, job->DcOnly[size_t(i)]);
    }
    // Never more than the budget granted.
    if (int64_t(total) * int64_t(sizeof(JBLOCK)) > job->CoefficientBytes)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    job->Coefficients = CoefficientCache::Shared().Take(total, job->Reservation, job->Budget);
    if (!job->Coefficients.Blocks)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 2);
    bool listed = true;
    try {
        for (int i = 0; i < job->ArrayCount; ++i)
            job->Arrays[size_t(i)].RowPointers.resize(job->Arrays[size_t(i)].Rows);
    } catch (...) {
        listed = false;
    }
    if (!listed)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 3);
    JBLOCKROW next = job->Coefficients.Blocks.get();
    for (int i = 0; i < job->ArrayCount; ++i) {
        CoefficientArray& array = job->Arrays[size_t(i)];
        const bool dcOnly = job->DcOnly[size_t(i)];
        const size_t blocks = ArrayBlocks(array.BlocksPerRow, array.Rows, dcOnly);
        for (JDIMENSION row = 0; row < array.Rows; ++row) {
            if (!dcOnly) {
                array.RowPointers[row] = next + size_t(row) * array.BlocksPerRow;
                continue;
            }
            JBLOCKROW stripe = next + size_t(row / kDcRowsPerStripe) * array.BlocksPerRow;
            array.RowPointers[row] = reinterpret_cast<JBLOCKROW>(reinterpret_cast<JCOEF*>(stripe) +
                                                                 row % kDcRowsPerStripe);
        }
        if (array.PreZero || dcOnly)
            std::memset(next, 0, blocks * sizeof(JBLOCK));
        next += blocks;
    }
}

JBLOCKARRAY OnAccessBlocks(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION start,
                           JDIMENSION count, boolean) {
    auto* array = reinterpret_cast<CoefficientArray*>(handle);
    if (array->RowPointers.empty() || start > array->Rows || count > array->Rows - start)
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    return array->RowPointers.data() + start;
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

int64_t RoundUp(int64_t value, int64_t step) {
    return step > 0 ? (value + step - 1) / step * step : value;
}

// The decoder's tables, row buffers and the like, beside what grows with the picture.
constexpr int64_t kDecoderOverhead = int64_t(1) << 20;

// What a picture in several scans keeps: the coefficients of all its blocks, as the
// decoder lays them out per component (from the header read), a component drawn from its DC
// coefficients alone in its interleaved layout.
int64_t CoefficientMemory(jpeg_decompress_struct* info,
                          const std::array<bool, MAX_COMPONENTS>& dcOnly) {
    int64_t bytes = 0;
    if (jpeg_has_multiple_scans(info) || info->buffered_image)
        for (int c = 0; c < info->num_components; ++c) {
            const jpeg_component_info& component = info->comp_info[c];
            bytes += int64_t(ArrayBlocks(
                         JDIMENSION(RoundUp(component.width_in_blocks, component.h_samp_factor)),
                         JDIMENSION(RoundUp(component.height_in_blocks, component.v_samp_factor)),
                         dcOnly[size_t(c)])) *
                     int64_t(sizeof(JBLOCK));
        }
    return bytes;
}

// What a decode holds beside its coefficients: row buffers across the picture's width, the
// decoder's tables, and the decoded bitmap.
int64_t DecodeMemory(jpeg_decompress_struct* info, int64_t bitmapPixels) {
    return kDecoderOverhead + int64_t(info->image_width) * info->num_components * 64 +
           bitmapPixels * 4;
}

// Where each coefficient of a block in zigzag order (the order scans name them in) stands in
// natural order.
constexpr int kNaturalOrder[DCTSIZE2] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The side of the reduced inverse DCT that draws Component's blocks: 1 (the DC coefficient
// alone) for a component at the picture's resolution at 1/8; a subsampled one (chroma at half
// resolution) is scaled up through a 2 x 2 transform, which reads some AC coefficients too.
int DrawnSide(const jpeg_component_info& component) {
#if JPEG_LIB_VERSION >= 70
    return std::max(component.DCT_h_scaled_size, component.DCT_v_scaled_size);
#else
    return component.DCT_scaled_size;
#endif
}

// Whether the reduced transform of Side reads the coefficient of a row or column: the 2 x 2
// one reads rows and columns 0, 1, 3, 5 and 7, the 4 x 4 one all but 4.
bool ReadByTransform(int index, int side) {
    switch (side) {
    case 1:
        return index == 0;
    case 2:
        return index == 0 || index % 2 == 1;
    case 4:
        return index != 4;
    default:
        return true;
    }
}

// Whether every coefficient that the drawing reads has come in (its first pass at least).
// Read after a scan completes, before the next one starts: the decoder marks a scan's
// coefficients as it starts the scan.
bool DrawnCoefficientsComplete(const jpeg_decompress_struct* info) {
    for (int c = 0; c < info->num_components; ++c) {
        const int side = DrawnSide(info->comp_info[c]);
        for (int k = 0; k < DCTSIZE2; ++k)
            if (ReadByTransform(kNaturalOrder[k] / DCTSIZE, side) &&
                ReadByTransform(kNaturalOrder[k] % DCTSIZE, side) && info->coef_bits[c][k] < 0)
                return false;
    }
    return true;
}

// Reads the scans of a progressive picture up to the one that completes what the drawing
// reads, and no further. False when the picture ends before, or when a scan of detail comes
// first while only the DC coefficients have room (its header is read before its data).
bool ConsumeDrawnScans(jpeg_decompress_struct* info) {
    DecodeJob* job = JobOf(reinterpret_cast<j_common_ptr>(info));
    for (;;) {
        switch (jpeg_consume_input(info)) {
        case JPEG_REACHED_SOS:
            if (job->DcOnly[0] && info->Se > 0) {
                job->DcLayoutOutgrown = true;
                return false;
            }
            break;
        case JPEG_SCAN_COMPLETED:
            if (DrawnCoefficientsComplete(info))
                return true;
            break;
        case JPEG_REACHED_EOI:
        case JPEG_SUSPENDED:
            return false;
        default:
            break;
        }
    }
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
    job->RealizeOwnArrays = info->mem->realize_virt_arrays;
    info->mem->request_virt_barray = &OnRequestBlocks;
    info->mem->realize_virt_arrays = &OnRealizeArrays;
    info->mem->access_virt_barray = &OnAccessBlocks;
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
    // At 1/8 each block becomes one pixel drawn from its DC coefficient (and a subsampled
    // component's block four, from its first AC coefficients too): a progressive picture
    // sends those in its first scans, so the later ones are not read at all. The picture is
    // the one the whole decode gives at 1/8, but for the low bits that refinement scans would
    // add. Block smoothing guesses coefficients that are not drawn.
    const bool firstScans = info->progressive_mode && denominator == 8;
    if (firstScans) {
        info->buffered_image = TRUE;
        info->do_block_smoothing = FALSE;
    }
    jpeg_calc_output_dimensions(info);
    // Only when every component is drawn from its DC coefficients do the first scans (the
    // DC of all components) hold all that is read: a subsampled component's coefficients
    // come after scans that carry the others' AC coefficients too. The first scan's header
    // is read already: it must bring DC coefficients alone.
    bool dcOnly = firstScans && job->DcLayoutAllowed && info->Se == 0;
    for (int c = 0; c < info->num_components; ++c)
        dcOnly = dcOnly && DrawnSide(info->comp_info[c]) == 1;
    for (int c = 0; c < info->num_components && c < MAX_COMPONENTS; ++c)
        job->DcOnly[size_t(c)] = dcOnly;

    // The whole working memory is reserved before the decoder allocates it, and the decoder
    // is held to it.
    job->CoefficientBytes = CoefficientMemory(info, job->DcOnly);
    const int64_t memory =
        job->CoefficientBytes +
        DecodeMemory(info, int64_t(info->output_width) * int64_t(info->output_height));
    if (!job->Reservation.Acquire(job->Budget, memory)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    info->mem->max_memory_to_use = long(memory - job->CoefficientBytes);

    *job->Bitmap = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB32);
    if (job->Bitmap->isNull()) {
        jpeg_destroy_decompress(info);
        return false;
    }
    if (cmyk)
        job->CmykRow.resize(size_t(info->output_width) * 4);
    jpeg_start_decompress(info);
    if (firstScans) {
        if (!ConsumeDrawnScans(info)) {
            jpeg_destroy_decompress(info);
            return false;
        }
        jpeg_start_output(info, info->input_scan_number);
    }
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

void DropCachedDecoderMemory() {
    CoefficientCache::Shared().Drop();
}

int64_t PeakCoefficientMemory() {
    return CoefficientCache::Shared().Peak();
}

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
    const qint64 start = stream->Position();
    for (const bool dcLayoutAllowed : {true, false}) {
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
        job.Budget = budget_;
        job.DcLayoutAllowed = dcLayoutAllowed;
        QImage decoded;
        job.Bitmap = &decoded;

        const bool ok = RunDecode(&job);
        CoefficientCache::Shared().Give(std::move(job.Coefficients));
        job.Reservation.Release();
        if (job.StreamFailure)
            std::rethrow_exception(job.StreamFailure);
        if (job.DcLayoutOutgrown) {
            stream->SetPosition(start);
            continue;
        }
        if (!ok)
            return false;
        bitmap_ = std::move(decoded);
        imageSize_ = job.ImageSize;
        scale_ = TXJPEGScale(job.Denominator);
        return true;
    }
    return false;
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
