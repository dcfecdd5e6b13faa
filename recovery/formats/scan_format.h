#pragma once
// The base of every scan format: a kind of picture or video file known well enough to
// recognise its start among raw bytes, find where it ends, tell whether a file found
// elsewhere is sound and, for pictures, draw a thumbnail or a preview of it.
#include "core/base/object.h"
#include "core/volume/blocks.h"
#include "recovery/formats/format_registry.h"

#include <QString>
#include <cstdint>

namespace host {
class MemoryStream;
class Stream;
} // namespace host
namespace XMedia {
class TXImageObject;
struct TXSize;
} // namespace XMedia

namespace XQV {

class TXFormatReader;
class TXSearch;

class TXQVScanFormat : public XCore::TXObject {
    X_OBJECT(TXQVScanFormat, XCore::TXObject)
public:
    // The format id this instance currently stands for; the end finders of the TIFF and
    // MOV families change it to the kind of file they recognised.
    uint8_t FormatId() const { return formatId_; }
    void SetFormatId(uint8_t id) { formatId_ = id; }
    // The two size values an end finder may fill (the found file's width and height).
    int32_t FirstSize() const { return firstSize_; }
    int32_t SecondSize() const { return secondSize_; }

    virtual bool CanPreview() const { return false; }
    // Draws the file held by Stream fitted into Size; Info receives the picture's own size.
    virtual bool MakePreview(const XMedia::TXSize& size, XMedia::TXSize& info,
                             XMedia::TXImageObject* image, host::Stream* stream);
    // The position of the file's last byte for a file starting at Start, or -1.
    virtual int64_t FindEnd(TXSearch* search, int64_t start);
    // Whether the file starting at Start is sound.
    virtual bool Check(TXSearch* search, int64_t start);
    // Whether a carved file of this format counts only when its thumbnail can be drawn, the
    // carve then going on after its end: a picture that draws is the proof of the file, and
    // the signatures inside it (its own thumbnails) are parts of it.
    virtual bool CarvedByPicture() const { return false; }

    // The class this instance was made from (its id, extension and signature mask).
    virtual const TXQVScanFormatClassEntry& FormatClass() const;
    // The extension of the class registered for the current FormatId.
    QString GetExtension() const;

    // Check over the bytes of Blocks on Source, through a search of its own.
    bool CheckBlocks(host::Stream* source, const XCore::TXBlocks& blocks);
    // The 72 x 72 thumbnail and the 600 x 600 preview of the file held in Blocks.
    bool MakeBlocksThumbnail(XMedia::TXSize& info, XMedia::TXImageObject* image,
                             host::Stream* source, const XCore::TXBlocks& blocks);
    bool MakeBlocksPreview(XMedia::TXSize& info, XMedia::TXImageObject* image, host::Stream* source,
                           const XCore::TXBlocks& blocks);

    // MakeBlocksThumbnail in two halves, so that the drawing, the costly half, can run on
    // another thread while the reader goes on. The first reads the bytes the picture is
    // drawn from: tpNoPicture when the format draws none (the thumbnail then counts as
    // made, and empty), tpFailed when they cannot be read.
    enum TXThumbnailRead : uint8_t { tpRead, tpNoPicture, tpFailed };
    TXThumbnailRead ReadThumbnailBytes(host::Stream* source, const XCore::TXBlocks& blocks,
                                       host::MemoryStream* bytes);
    // How many bytes ReadThumbnailBytes reads for a file held in Blocks.
    int64_t ThumbnailByteCount(const XCore::TXBlocks& blocks) const;
    // The second draws the thumbnail from Bytes (as read by ReadThumbnailBytes).
    bool DrawThumbnail(XMedia::TXSize& info, XMedia::TXImageObject* image,
                       host::MemoryStream* bytes);

protected:
    TXQVScanFormat() = default;
    void Initialize() override;
    // Whether the bytes Reader starts at begin with one of the signatures of this class.
    bool StartsWithOwnSignature(TXFormatReader& reader) const;
    // Info zeroed and Image cleared, as every preview starts.
    static void ClearPreview(XMedia::TXSize& info, XMedia::TXImageObject* image);
    void SetSizes(int32_t first, int32_t second) {
        firstSize_ = first;
        secondSize_ = second;
    }
    // The part of a file of FileSize bytes that a preview is drawn from, at most
    // MaxPreviewBytes long; Count 0 when there is nothing to draw from.
    virtual XCore::TXBlock PreviewExtent(int64_t fileSize) const;
    // MakePreview over Data, the bytes of PreviewExtent.
    virtual bool MakePreviewFromExtent(const XMedia::TXSize& size, XMedia::TXSize& info,
                                       XMedia::TXImageObject* image, host::Stream* data);

private:
    bool makeBlocksImage(const XMedia::TXSize& size, XMedia::TXSize& info,
                         XMedia::TXImageObject* image, host::Stream* source,
                         const XCore::TXBlocks& blocks);
    TXThumbnailRead readPreviewBytes(host::Stream* source, const XCore::TXBlocks& blocks,
                                     host::MemoryStream* bytes);
    bool drawFromBytes(const XMedia::TXSize& size, XMedia::TXSize& info,
                       XMedia::TXImageObject* image, host::Stream* bytes);

    uint8_t formatId_ = 0;
    int32_t firstSize_ = 0;
    int32_t secondSize_ = 0;
};

// The most bytes of a file that a thumbnail or preview is drawn from, so that a huge or
// mis-carved file never becomes a whole-file memory copy.
inline constexpr int64_t MaxPreviewBytes = 64 << 20;

} // namespace XQV

// Declares a format class inside its body: its class identity and its registry entry.
#define XQV_SCAN_FORMAT(Self, Parent)                                                              \
    X_OBJECT(Self, Parent)                                                                         \
public:                                                                                            \
    static const ::XQV::TXQVScanFormatClassEntry ClassEntry;                                       \
    const ::XQV::TXQVScanFormatClassEntry& FormatClass() const override {                          \
        return ClassEntry;                                                                         \
    }                                                                                              \
                                                                                                   \
private:

// Defines a format class's identity and entry: its id, its extension and the names of the
// signatures it starts with.
#define XQV_DEFINE_SCAN_FORMAT(Self, Id, Extension, ...)                                           \
    X_DEFINE_CLASS(Self)                                                                           \
    const ::XQV::TXQVScanFormatClassEntry Self::ClassEntry{                                        \
        Id, Extension, ::XQV::ScanSignatureMask({__VA_ARGS__}), &Self::StaticClass,                \
        []() -> ::XQV::TXQVScanFormat* { return ::host::Construct<Self>(); }};
