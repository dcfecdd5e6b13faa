/*
 * Defines the class entries of the raw kinds and names the kind of a walked TIFF from the evidence
 * gathered on the way. Nine of the eleven classes share the same two TIFF signatures, so the
 * opening bytes cannot tell them apart and the maker and model texts have to.
 */
#include "recovery/formats/raw_formats.h"

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatDNG, sfDNG, ".dng", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatCR2, sfCR2, ".cr2", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatNEF, sfNEF, ".nef", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatORF, sfORF, ".orf", sgOlympusRaw)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatPEF, sfPEF, ".pef", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatARW, sfARW, ".arw", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatARWTIF, sfARWTIF, ".arw", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatSRF, sfSRF, ".srf", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatSR2, sfSR2, ".sr2", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatRAW, sfRAW, ".raw", sgTiffIntel, sgTiffMotorola)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatRW2, sfRW2, ".rw2", sgPanasonicRaw)

uint8_t RecogniseRawKind(const TXRawEvidence& evidence) {
    // Upper-casing makes the matches below ignore case: a make of "Nikon Corporation" still
    // contains "NIKON".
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
        // A Sony make is settled here at the latest, so the file's head is not consulted for it.
        return sfTIF;
    }
    // The head decides only when no maker above matched.
    if (evidence.Head == ScanSignature(sgPanasonicRaw))
        return sfRW2;
    if (evidence.Head == ScanSignature(sgOlympusRaw))
        return sfORF;
    return sfTIF;
}

} // namespace XQV
