#include "recovery/formats/raw_formats.h"

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatDNG, sfDNG, ".dng", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatCR2, sfCR2, ".cr2", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatNEF, sfNEF, ".nef", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatORF, sfORF, ".orf", 8)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatPEF, sfPEF, ".pef", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatARW, sfARW, ".arw", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatARWTIF, sfARWTIF, ".arw", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatSRF, sfSRF, ".srf", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatSR2, sfSR2, ".sr2", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatRAW, sfRAW, ".raw", 6)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatRW2, sfRW2, ".rw2", 16)

uint8_t RecogniseRawKind(const TXRawEvidence& evidence) {
    const QByteArray make = evidence.Make.toUpper();
    const QByteArray model = evidence.Model.toUpper();
    if (make.contains("NIKON"))
        return sfNEF;
    if (make.contains("PENTAX"))
        return sfPEF;
    if (make.contains("CANON"))
        return sfCR2;
    if (make.contains("SONY")) {
        if (model.contains("DSLR-A"))
            return sfARWTIF;
        if (model.contains("DSC-R1"))
            return sfSR2;
        if (!evidence.StripOffsetsMet && evidence.StripByteCount != 0)
            return sfSRF;
        return sfTIF;
    }
    if (evidence.Head == ScanSignature(4))
        return sfRW2;
    if (evidence.Head == ScanSignature(3))
        return sfORF;
    return sfTIF;
}

} // namespace XQV
