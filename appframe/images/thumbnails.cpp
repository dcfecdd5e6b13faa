#include "appframe/images/thumbnails.h"

#include "appframe/images/drawing.h"
#include "core/errors/thread_errors.h"

#include <algorithm>
#include <memory>

namespace XMedia {

namespace {

struct FreeObject {
    void operator()(host::Object* o) const { o->Free(); }
};

bool RenderJpeg(const TXSize& size, TXSize& info, TXImageObject* image, host::Stream* stream,
                qint64 offset, qint64 limit) {
    stream->Seek(offset, host::SeekOrigin::Beginning);
    std::unique_ptr<TXJPEGImage, FreeObject> picture(host::Construct<TXJPEGImage>());
    if (!picture->LoadFromStream(stream, size, limit))
        return false;
    QImage bitmap;
    RenderPngThumbnail(bitmap, size.Width, size.Height, picture->Bitmap(), nullptr);
    if (bitmap.isNull() || !image->LoadFromImage(bitmap))
        return false;
    info = picture->ImageSize();
    return true;
}

// Copies Count bytes of the file made of Blocks, from its byte Offset on, to Destination.
void CopyFileRange(host::Stream* source, const XCore::TXBlocks& blocks, qint64 offset, qint64 count,
                   host::Stream* destination) {
    for (const XCore::TXBlock& b : blocks) {
        if (count <= 0)
            return;
        if (b.Count <= 0)
            continue;
        if (offset >= b.Count) {
            offset -= b.Count;
            continue;
        }
        const qint64 n = std::min<qint64>(b.Count - offset, count);
        source->Seek(b.Start + offset, host::SeekOrigin::Beginning);
        destination->CopyFrom(source, n);
        count -= n;
        offset = 0;
    }
}

} // namespace

bool MakeJpegPreview(const TXSize& size, TXSize& info, TXImageObject* image, host::Stream* stream,
                     qint64 offset, qint64 limit) {
    info.Clear();
    if (image)
        image->Clear();
    if (!image || !stream || offset < 0 || size.IsEmpty())
        return false;
    try {
        return RenderJpeg(size, info, image, stream, offset, limit);
    } catch (...) {
        info.Clear();
        image->Clear();
        XCore::CheckThreadError();
        return false;
    }
}

bool MakeBlocksJpegPreview(const TXSize& size, TXSize& info, TXImageObject* image,
                           host::Stream* source, const XCore::TXBlocks& blocks, qint64 offset,
                           qint64 limit) {
    info.Clear();
    if (image)
        image->Clear();
    if (!image || !source || offset < 0 || offset >= blocks.Total() || limit <= 0)
        return false;
    try {
        const qint64 count =
            std::min({limit, TXJPEGImage::MaxCompressedBytes, qint64(blocks.Total() - offset)});
        std::unique_ptr<host::MemoryStream, FreeObject> copy(host::Construct<host::MemoryStream>());
        CopyFileRange(source, blocks, offset, count, copy.get());
        return MakeJpegPreview(size, info, image, copy.get(), 0, count);
    } catch (...) {
        info.Clear();
        image->Clear();
        XCore::CheckThreadError();
        return false;
    }
}

} // namespace XMedia
