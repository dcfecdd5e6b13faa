/*
 * Gives every scan format its default behaviour and carries pictures from a file's scattered
 * blocks to the format's own drawing code. A thumbnail or preview is made either in one call,
 * drawing straight from the blocks, or in two steps, where ReadThumbnailBytes fills a memory
 * stream that DrawThumbnail later draws from. Both ways take the byte range from PreviewExtent and
 * end in drawFromBytes, which calls the virtual MakePreviewFromExtent. The current format id
 * starts as the class's own and may be changed by an end finder.
 */
#include "recovery/formats/scan_format.h"

#include "appframe/images/image_object.h"
#include "appframe/images/media_types.h"
#include "core/errors/thread_errors.h"
#include "core/volume/block_stream.h"
#include "core/volume/sub_stream.h"
#include "core/workers/worker.h"
#include "host/owned.h"
#include "recovery/formats/format_reader.h"
#include "recovery/search/search.h"

#include <algorithm>
#include <memory>

namespace XQV {

X_DEFINE_CLASS(TXQVScanFormat)

namespace {

// With a signature mask of 0 the base matches no signature, and it has no function to make an
// instance.
const TXQVScanFormatClassEntry baseEntry{0, "", 0, &TXQVScanFormat::StaticClass, nullptr};

const XMedia::TXSize thumbnailSize{72, 72};
const XMedia::TXSize previewSize{600, 600};

using host::Owned;

} // namespace

// FormatClass is virtual: called from a constructor of this base it would still give baseEntry and
// its id 0, so the id is taken here instead.
void TXQVScanFormat::Initialize() {
    inherited::Initialize();
    formatId_ = FormatClass().FormatId;
}

const TXQVScanFormatClassEntry& TXQVScanFormat::FormatClass() const {
    return baseEntry;
}

// Goes by the current id, not by FormatClass: a MOV instance whose FindEnd recognised an MP4
// answers ".mp4".
QString TXQVScanFormat::GetExtension() const {
    return QLatin1String(ScanFormatClassById(formatId_).Extension);
}

bool TXQVScanFormat::MakePreview(const XMedia::TXSize&, XMedia::TXSize&, XMedia::TXImageObject*,
                                 host::Stream*) {
    return true;
}

int64_t TXQVScanFormat::FindEnd(TXSearch*, int64_t) {
    return -1;
}

// A format that does not override this accepts any file.
bool TXQVScanFormat::Check(TXSearch*, int64_t) {
    return true;
}

// Bit n of the mask stands for signature number n: a mask of 5 tries signatures 0 and 2. The mask
// comes from the class, so a changed format id does not alter what is accepted here.
bool TXQVScanFormat::StartsWithOwnSignature(TXFormatReader& reader) const {
    const uint32_t mask = FormatClass().SignatureMask;
    for (int sig = 0; sig < ScanSignatureCount; ++sig)
        if ((mask & (1u << sig)) && reader.Matches(ScanSignature(TXScanSignatureName(sig)), 0))
            return true;
    return false;
}

void TXQVScanFormat::ClearPreview(XMedia::TXSize& info, XMedia::TXImageObject* image) {
    info.Clear();
    if (image)
        image->Clear();
}

// A file of 100 MiB gives its first 64 MiB, one of 10 KiB gives all of itself. A size of 0 gives
// Count 0, which the callers take as nothing to read.
XCore::TXBlock TXQVScanFormat::PreviewExtent(int64_t fileSize) const {
    return XCore::TXBlock{0, std::min(fileSize, MaxPreviewBytes)};
}

bool TXQVScanFormat::MakePreviewFromExtent(const XMedia::TXSize& size, XMedia::TXSize& info,
                                           XMedia::TXImageObject* image, host::Stream* data) {
    return MakePreview(size, info, image, data);
}

// The block stream presents the blocks as one continuous file, hence the start of 0. It is
// declared before the search that reads from it, so it is destroyed after it. An exception of any
// kind counts as an unsound file.
bool TXQVScanFormat::CheckBlocks(host::Stream* source, const XCore::TXBlocks& blocks) {
    try {
        Owned<XCore::TXBlockStream> stream(host::Construct<XCore::TXBlockStream>(source, blocks));
        Owned<TXSearch> search(host::Construct<TXSearch>());
        search->SetSource(stream.get());
        search->Worker =
            XCore::Ref<XCore::IXWorker>(host::Construct<XCore::TXWorker>(nullptr, uint8_t(1)));
        return Check(search.get(), 0);
    } catch (...) {
        return false;
    }
}

bool TXQVScanFormat::MakeBlocksThumbnail(XMedia::TXSize& info, XMedia::TXImageObject* image,
                                         host::Stream* source, const XCore::TXBlocks& blocks) {
    return makeBlocksImage(thumbnailSize, info, image, source, blocks);
}

bool TXQVScanFormat::MakeBlocksPreview(XMedia::TXSize& info, XMedia::TXImageObject* image,
                                       host::Stream* source, const XCore::TXBlocks& blocks) {
    return makeBlocksImage(previewSize, info, image, source, blocks);
}

// For a format without previews the result is true, with info and image left cleared: having no
// picture is not a failure.
bool TXQVScanFormat::makeBlocksImage(const XMedia::TXSize& size, XMedia::TXSize& info,
                                     XMedia::TXImageObject* image, host::Stream* source,
                                     const XCore::TXBlocks& blocks) {
    ClearPreview(info, image);
    if (!CanPreview())
        return true;
    try {
        // The picture is drawn from the file's extents in place: the decoder reads only what
        // it needs, so a candidate it gives up on early costs little.
        Owned<XCore::TXBlockStream> file(host::Construct<XCore::TXBlockStream>(source, blocks));
        const XCore::TXBlock extent = PreviewExtent(blocks.Total());
        // An empty extent still goes to the drawing code, as an empty stream, so the format itself
        // decides the result.
        if (extent.Count <= 0) {
            Owned<host::MemoryStream> nothing(host::Construct<host::MemoryStream>());
            return drawFromBytes(size, info, image, nothing.get());
        }
        // Position 0 of the sub-stream is the extent's start, so the decoder sees the same
        // positions as when it draws from bytes copied to memory.
        Owned<XCore::TXSubStream> data(
            host::Construct<XCore::TXSubStream>(file.get(), false, extent.Start, extent.Count));
        data->Seek(0, host::SeekOrigin::Beginning);
        return drawFromBytes(size, info, image, data.get());
    } catch (...) {
        XCore::CheckThreadError();
        return false;
    }
}

// An empty extent also gives tpRead, with the caller's stream left untouched.
TXQVScanFormat::TXThumbnailRead TXQVScanFormat::readPreviewBytes(host::Stream* source,
                                                                 const XCore::TXBlocks& blocks,
                                                                 host::MemoryStream* bytes) {
    if (!CanPreview())
        return tpNoPicture;
    try {
        // Only the part of the file the picture is drawn from is copied, never more than
        // MaxPreviewBytes.
        Owned<XCore::TXBlockStream> stream(host::Construct<XCore::TXBlockStream>(source, blocks));
        const XCore::TXBlock extent = PreviewExtent(blocks.Total());
        if (extent.Count > 0) {
            // Read straight into memory reserved for it: nothing is zeroed or copied twice.
            stream->Seek(extent.Start, host::SeekOrigin::Beginning);
            bytes->Reserve(extent.Count);
            bytes->ReadFrom(stream.get(), extent.Count);
            // Drawing has to start at the first byte, not where the read stopped.
            bytes->Seek(0, host::SeekOrigin::Beginning);
        }
        return tpRead;
    } catch (...) {
        XCore::CheckThreadError();
        return tpFailed;
    }
}

// DrawThumbnail has no handler of its own, so an exception from a decoder becomes false here.
bool TXQVScanFormat::drawFromBytes(const XMedia::TXSize& size, XMedia::TXSize& info,
                                   XMedia::TXImageObject* image, host::Stream* bytes) {
    try {
        return MakePreviewFromExtent(size, info, image, bytes);
    } catch (...) {
        XCore::CheckThreadError();
        return false;
    }
}

TXQVScanFormat::TXThumbnailRead TXQVScanFormat::ReadThumbnailBytes(host::Stream* source,
                                                                   const XCore::TXBlocks& blocks,
                                                                   host::MemoryStream* bytes) {
    return readPreviewBytes(source, blocks, bytes);
}

// Uses the same extent as the read, so the two agree; a negative Count becomes 0.
int64_t TXQVScanFormat::ThumbnailByteCount(const XCore::TXBlocks& blocks) const {
    return CanPreview() ? std::max<int64_t>(PreviewExtent(blocks.Total()).Count, 0) : 0;
}

bool TXQVScanFormat::DrawThumbnail(XMedia::TXSize& info, XMedia::TXImageObject* image,
                                   host::MemoryStream* bytes) {
    // The reading half never touches info or image, so they are cleared here, before drawing.
    ClearPreview(info, image);
    return drawFromBytes(thumbnailSize, info, image, bytes);
}

} // namespace XQV
