#pragma once
// Thumbnails and previews of JPEG pictures, made on the scan thread from a stream: the
// picture is decoded at the largest DCT reduction that still covers its fitted size and
// stretched into the box, so no full-size copy of a large picture is ever made.
#include "appframe/images/image_object.h"
#include "appframe/images/jpeg_image.h"
#include "appframe/images/media_types.h"
#include "core/volume/blocks.h"
#include "host/stream.h"

namespace XMedia {

// Image := the JPEG that starts at Offset of Stream, fitted into Size (aspect kept) and
// stretched; Info := its full size. At most Limit bytes are read. Info is zeroed and Image
// cleared first. False when the data holds no decodable picture. An exception (a stream
// that fails) applies the calling thread's error policy, which may raise it again, and
// otherwise gives False.
bool MakeJpegPreview(const TXSize& size, TXSize& info, TXImageObject* image, host::Stream* stream,
                     qint64 offset = 0, qint64 limit = TXJPEGImage::MaxCompressedBytes);

// The same for a file made of the extents Blocks of Source, Offset counting in the file.
// The picture is read through the extents where they lie, so no copy of the file is made.
// False as well when Offset lies outside the file.
bool MakeBlocksJpegPreview(const TXSize& size, TXSize& info, TXImageObject* image,
                           host::Stream* source, const XCore::TXBlocks& blocks, qint64 offset = 0,
                           qint64 limit = TXJPEGImage::MaxCompressedBytes);

} // namespace XMedia
