#pragma once
// The registry of the scan formats: the format classes by id, the signatures the carver
// searches for, and the lookups between ids, signatures, patterns and extensions.
#include "host/meta_class.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace XQV {

class TXQVScanFormat;

// A format class as the registry knows it: what the class functions of the class give.
struct TXQVScanFormatClassEntry {
    uint8_t FormatId;
    const char* Extension;  // with the dot
    uint32_t SignatureMask; // bit i set: the format starts with signature i (ScanSignatureMask)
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
    ScanFormatCount
};

// The signatures the carver searches for, in the order it searches them; the bytes of each
// stand in the signature table of the registry.
enum TXScanSignatureName : uint8_t {
    sgJpeg,         // FF D8, the start of image
    sgTiffIntel,    // "II*\0"
    sgTiffMotorola, // "MM\0*"
    sgOlympusRaw,   // "IIRO"
    sgPanasonicRaw, // "IIU\0"
    sgMinoltaRaw,   // "\0MRM"
    sgRiff,         // "RIFF"
    sgFtyp24,       // an "ftyp" atom of 24 bytes
    sgFtyp32,       // an "ftyp" atom of 32 bytes
    sgFtyp28,       // an "ftyp" atom of 28 bytes
    sgSkip280,      // a "skip" atom of 280 bytes
    sgFtyp20,       // an "ftyp" atom of 20 bytes
    ScanSignatureCount
};

// The signature mask of a format that starts with any of Names.
constexpr uint32_t ScanSignatureMask(std::initializer_list<TXScanSignatureName> names) {
    uint32_t mask = 0;
    for (TXScanSignatureName name : names)
        mask |= 1u << name;
    return mask;
}

using TXScanPatterns = QList<QByteArray>;
using TXPatternOfSignature = std::array<int32_t, ScanSignatureCount>;

// The bytes of signature Name.
const QByteArray& ScanSignature(TXScanSignatureName name);

// The class of Id; an id outside the table gives the JPEG class.
const TXQVScanFormatClassEntry& ScanFormatClassById(int id);
// A new instance of the class of ScanFormatClassById(Id); the caller frees it.
TXQVScanFormat* NewScanFormat(int id);
// The first class by id whose extension equals Extension (case-insensitive), or nullptr.
const TXQVScanFormatClassEntry* FindScanFormatClass(const QString& extension);
// The bit of every format id set.
uint32_t AllScanFormatsMask();
// The patterns of the signatures of the formats in FormatMask, in signature order, and
// for each signature its pattern index (-1 when not searched).
void BuildScanPatterns(uint32_t formatMask, TXScanPatterns& patterns,
                       TXPatternOfSignature& patternOfSignature);
// The first format id whose signature mask has bit Sig; 0 when none.
int FirstScanFormatWithSignature(int sig);
// The signature whose pattern index is Index; sgJpeg when none.
TXScanSignatureName PatternIndexToSignature(const TXPatternOfSignature& patternOfSignature,
                                            int index);

} // namespace XQV
