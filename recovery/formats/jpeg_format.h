#pragma once
// JPEG: a chain of marker segments from FF D8 to the start of scan, then the entropy-coded
// data up to the end marker FF D9.
#include "recovery/formats/scan_format.h"

namespace XQV {

class TXQVScanFormatJPG : public TXQVScanFormat {
    XQV_SCAN_FORMAT(TXQVScanFormatJPG, TXQVScanFormat)
public:
    bool CanPreview() const override { return true; }
    bool MakePreview(const XMedia::TXSize& size, XMedia::TXSize& info, XMedia::TXImageObject* image,
                     host::Stream* stream) override;
    int64_t FindEnd(TXSearch* search, int64_t start) override;
    // Only the segment walk: the end marker is not searched for.
    bool Check(TXSearch* search, int64_t start) override;
    bool CarvedByPicture() const override { return true; }

protected:
    TXQVScanFormatJPG() = default;
};

// The most segments a JPEG header may have before its start of scan: real ones have a few
// dozen, a chain of thousands is no picture.
inline constexpr int64_t MaxJpegHeaderSegments = 4096;

// The first byte after the start-of-scan segment's header of the JPEG at Start, or -1 when
// the segments from FF D8 to the start of scan cannot be walked. A walk that meets the
// chain the search's last walk followed ends as that one did, without walking on.
int64_t WalkJpegSegments(TXSearch* search, int64_t start);

} // namespace XQV
