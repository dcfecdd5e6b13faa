#pragma once
// The registry of the scan formats: the 17 format classes by id, the 11 signatures the
// carver searches for, and the lookups between ids, signatures, patterns and extensions.
#include "host/meta_class.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace XQV {

class TXQVScanFormat;

// A format class as the registry knows it: what the class functions of the class give.
struct TXQVScanFormatClassEntry {
    uint8_t FormatId;
    const char* Extension;  // with the dot
    uint32_t SignatureMask; // bit i set: the format starts with signature i
    const host::MetaClass& (*Class)();
    TXQVScanFormat* (*Create)();
};

enum : uint8_t {
    sfJPG = 0,
    sfTIF = 1,
    sfDNG = 2,
    sfCR2 = 3,
    sfNEF = 4,
    sfORF = 5,
    sfPEF = 6,
    sfARW = 7,
    sfARWTIF = 8,
    sfSRF = 9,
    sfSR2 = 10,
    sfRAW = 11,
    sfMRW = 12,
    sfRW2 = 13,
    sfAVI = 14,
    sfMOV = 15,
    sfMP4 = 16,
};
inline constexpr int ScanFormatCount = 17;
inline constexpr int ScanSignatureCount = 12;

using TXScanPatterns = QList<QByteArray>;
using TXPatternOfSignature = std::array<int32_t, ScanSignatureCount>;

// The bytes of signature Sig (0-11).
const QByteArray& ScanSignature(int sig);

// The class of ids 1-16; any other id gives the JPEG class.
const TXQVScanFormatClassEntry& ScanFormatClassById(int id);
// A new instance of the class of ScanFormatClassById(Id); the caller frees it.
TXQVScanFormat* NewScanFormat(int id);
// The first class by id whose extension equals Extension (case-insensitive), or nullptr.
const TXQVScanFormatClassEntry* FindScanFormatClass(const QString& extension);
// Bits 0-16 set.
uint32_t AllScanFormatsMask();
// The patterns of the signatures of the formats in FormatMask, in signature order, and
// for each signature its pattern index (-1 when not searched).
void BuildScanPatterns(uint32_t formatMask, TXScanPatterns& patterns,
                       TXPatternOfSignature& patternOfSignature);
// The first format id whose signature mask has bit Sig; 0 when none.
int FirstScanFormatWithSignature(int sig);
// The signature whose pattern index is Index; 0 when none.
int PatternIndexToSignature(const TXPatternOfSignature& patternOfSignature, int index);

} // namespace XQV
