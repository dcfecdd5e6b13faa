#pragma once
// TIFF and the camera raw files built on it: a byte-order mark, a chain of image file
// directories and the data they point to. The end finder walks every directory, takes the
// furthest byte any of them points to, recognises the camera maker's raw kind on the way
// and remembers where an embedded JPEG preview lies.
#include "recovery/formats/scan_format.h"

namespace XQV {

class TXQVScanFormatTIF : public TXQVScanFormat {
    XQV_SCAN_FORMAT(TXQVScanFormatTIF, TXQVScanFormat)
public:
    // Where the embedded JPEG preview starts, from the file's start; 0 when there is none.
    int64_t PreviewOffset() const { return previewOffset_; }

    bool CanPreview() const override { return true; }
    // Draws the JPEG at the preview offset of Stream; Info stays zero.
    bool MakePreview(const XMedia::TXSize& size, XMedia::TXSize& info, XMedia::TXImageObject* image,
                     host::Stream* stream) override;
    int64_t FindEnd(TXSearch* search, int64_t start) override;
    bool Check(TXSearch* search, int64_t start) override { return FindEnd(search, start) >= 0; }

protected:
    TXQVScanFormatTIF() = default;
    XCore::TXBlock PreviewExtent(int64_t fileSize) const override;
    bool MakePreviewFromExtent(const XMedia::TXSize& size, XMedia::TXSize& info,
                               XMedia::TXImageObject* image, host::Stream* data) override;

private:
    int64_t previewOffset_ = 0;
};

} // namespace XQV
