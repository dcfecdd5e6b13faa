/*
 * Turns a JPEG inside a stream into a preview image and reports the picture's full size. Both
 * entry points clear their outputs, check their arguments and then work under a catch-all; the
 * extent version wraps its source in a block stream and passes that to the plain one.
 */
#include "appframe/images/thumbnails.h"

#include "appframe/images/drawing.h"
#include "core/errors/thread_errors.h"
#include "core/volume/block_stream.h"
#include "host/owned.h"

#include <memory>

namespace XMedia {

namespace {

using host::Owned;

// Info is written last, so a picture that fails to decode or to load leaves it zeroed by the
// caller.
bool RenderJpeg(const TXSize& size, TXSize& info, TXImageObject* image, host::Stream* stream,
                qint64 offset, qint64 limit) {
    stream->Seek(offset, host::SeekOrigin::Beginning);
    Owned<TXJPEGImage> picture(host::Construct<TXJPEGImage>());
    if (!picture->LoadFromStream(stream, size, limit))
        return false;
    QImage bitmap;
    RenderPngThumbnail(bitmap, size.Width, size.Height, picture->Bitmap(), nullptr);
    if (bitmap.isNull() || !image->LoadFromImage(bitmap))
        return false;
    info = picture->ImageSize();
    return true;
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
        // The outputs are cleared first because CheckThreadError may raise the error again and not
        // return.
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
        // Read through the extents in place: nothing of the file is copied into memory.
        Owned<XCore::TXBlockStream> file(host::Construct<XCore::TXBlockStream>(source, blocks));
        return MakeJpegPreview(size, info, image, file.get(), offset, limit);
    } catch (...) {
        // Reached when the block stream cannot be built, or when MakeJpegPreview raises its error
        // again.
        info.Clear();
        image->Clear();
        XCore::CheckThreadError();
        return false;
    }
}

} // namespace XMedia
