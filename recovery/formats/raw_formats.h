#pragma once
// The camera raw kinds built on TIFF. They differ from it only in id, extension and
// signature; which one a file is, the TIFF end finder recognises from its maker and model.
#include "recovery/formats/tiff_format.h"

namespace XQV {

#define XQV_RAW_FORMAT(Self)                                                                       \
    class Self : public TXQVScanFormatTIF {                                                        \
        XQV_SCAN_FORMAT(Self, TXQVScanFormatTIF)                                                   \
    protected:                                                                                     \
        Self() = default;                                                                          \
    };

XQV_RAW_FORMAT(TXQVScanFormatDNG)
XQV_RAW_FORMAT(TXQVScanFormatCR2)
XQV_RAW_FORMAT(TXQVScanFormatNEF)
XQV_RAW_FORMAT(TXQVScanFormatORF)
XQV_RAW_FORMAT(TXQVScanFormatPEF)
XQV_RAW_FORMAT(TXQVScanFormatARW)
XQV_RAW_FORMAT(TXQVScanFormatARWTIF)
XQV_RAW_FORMAT(TXQVScanFormatSRF)
XQV_RAW_FORMAT(TXQVScanFormatSR2)
XQV_RAW_FORMAT(TXQVScanFormatRAW)
XQV_RAW_FORMAT(TXQVScanFormatRW2)

#undef XQV_RAW_FORMAT

// What a TIFF walk found that tells the raw kinds apart.
struct TXRawEvidence {
    QByteArray Make;  // the last Make text met
    QByteArray Model; // the last Model text met
    bool StripOffsetsMet = false;
    uint32_t StripByteCount = 0; // the last non-zero single StripByteCounts value
    QByteArray Head;             // the file's first four bytes
};

// The raw kind of a plain TIFF by its maker and model: NEF, PEF, CR2, the Sony kinds, RW2
// or ORF by their marks; TIF when none applies.
uint8_t RecogniseRawKind(const TXRawEvidence& evidence);

} // namespace XQV
