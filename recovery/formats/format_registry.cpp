/*
 * Connects format ids, signatures, search patterns and extensions through two constant tables. A
 * scan turns its mask of formats into a compact pattern list with BuildScanPatterns; a hit's
 * pattern index then leads back through PatternIndexToSignature to the signature, and
 * FirstScanFormatWithSignature leads from there to a format id. Ids and signature names serve both
 * as table positions and as bit numbers in 32-bit masks, so their order and number matter
 * throughout.
 */
#include "recovery/formats/format_registry.h"

#include "core/text/text_fill.h"
#include "recovery/formats/avi_format.h"
#include "recovery/formats/jpeg_format.h"
#include "recovery/formats/mov_format.h"
#include "recovery/formats/mrw_format.h"
#include "recovery/formats/raw_formats.h"
#include "recovery/formats/tiff_format.h"

#include <iterator>
#include <string_view>

namespace XQV {

namespace {

// The format classes, in the order of their ids.
const TXQVScanFormatClassEntry* const formatClasses[] = {
    &TXQVScanFormatJPG::ClassEntry,    &TXQVScanFormatTIF::ClassEntry,
    &TXQVScanFormatDNG::ClassEntry,    &TXQVScanFormatCR2::ClassEntry,
    &TXQVScanFormatNEF::ClassEntry,    &TXQVScanFormatORF::ClassEntry,
    &TXQVScanFormatPEF::ClassEntry,    &TXQVScanFormatARW::ClassEntry,
    &TXQVScanFormatARWTIF::ClassEntry, &TXQVScanFormatSRF::ClassEntry,
    &TXQVScanFormatSR2::ClassEntry,    &TXQVScanFormatRAW::ClassEntry,
    &TXQVScanFormatMRW::ClassEntry,    &TXQVScanFormatRW2::ClassEntry,
    &TXQVScanFormatAVI::ClassEntry,    &TXQVScanFormatMOV::ClassEntry,
    &TXQVScanFormatMP4::ClassEntry,
};
// This checks the number of rows, not their order. A row out of place would make
// ScanFormatClassById return the wrong class for its id.
static_assert(std::size(formatClasses) == ScanFormatCount, "one class row per format id");

// The view carries an explicit length because several signatures contain zero bytes: read as a C
// string, "MM\0*" would end after two.
struct SignatureRow {
    TXScanSignatureName Name;
    std::string_view Bytes;
};

// The bytes of each signature, in the order of their names.
constexpr SignatureRow signatureTable[] = {
    {sgJpeg, {"\xFF\xD8", 2}},
    {sgTiffIntel, {"II*\0", 4}},
    {sgTiffMotorola, {"MM\0*", 4}},
    {sgOlympusRaw, {"IIRO", 4}},
    {sgPanasonicRaw, {"IIU\0", 4}},
    {sgMinoltaRaw, {"\0MRM", 4}},
    {sgRiff, {"RIFF", 4}},
    {sgFtyp24,
     {"\0\0\0\x18"
      "ftyp",
      8}},
    {sgFtyp32,
     {"\0\0\0\x20"
      "ftyp",
      8}},
    {sgFtyp28,
     {"\0\0\0\x1C"
      "ftyp",
      8}},
    {sgSkip280,
     {"\0\0\x01\x18"
      "skip",
      8}},
    // The shortest "ftyp" with one compatible brand, as phone cameras and most encoders
    // write QuickTime files.
    {sgFtyp20,
     {"\0\0\0\x14"
      "ftyp",
      8}},
};

// Evaluated while compiling: a signature name added without its row, or a row in the wrong place,
// stops the build.
constexpr bool tableFollowsNames() {
    if (std::size(signatureTable) != ScanSignatureCount)
        return false;
    for (size_t i = 0; i < std::size(signatureTable); ++i)
        if (signatureTable[i].Name != i)
            return false;
    return true;
}
static_assert(tableFollowsNames(), "one signature row per name, in the order of the names");

// Built on the first call and kept until the program ends, so the references ScanSignature hands
// out stay valid.
const std::array<QByteArray, ScanSignatureCount>& signatures() {
    static const std::array<QByteArray, ScanSignatureCount> table = [] {
        std::array<QByteArray, ScanSignatureCount> bytes;
        for (const SignatureRow& row : signatureTable)
            bytes[row.Name] = QByteArray(row.Bytes.data(), qsizetype(row.Bytes.size()));
        return bytes;
    }();
    return table;
}

} // namespace

const QByteArray& ScanSignature(TXScanSignatureName name) {
    // at() throws for a value outside the table, such as ScanSignatureCount.
    return signatures().at(size_t(name));
}

const TXQVScanFormatClassEntry& ScanFormatClassById(int id) {
    // Id 0 takes this branch as well, with the same result, since sfJPG is 0.
    if (id < 1 || id >= ScanFormatCount)
        return *formatClasses[sfJPG];
    return *formatClasses[id];
}

TXQVScanFormat* NewScanFormat(int id) {
    return ScanFormatClassById(id).Create();
}

const TXQVScanFormatClassEntry* FindScanFormatClass(const QString& extension) {
    // Only the argument is lowered, so the extensions in the class entries must be in lower case
    // to be found.
    const QString wanted = XCore::LowerCaseAscii(extension);
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (wanted == QLatin1String(entry->Extension))
            return entry;
    return nullptr;
}

uint32_t AllScanFormatsMask() {
    // With 17 formats this is 0x1FFFF. The shift is valid for fewer than 32 formats.
    return (1u << ScanFormatCount) - 1;
}

void BuildScanPatterns(uint32_t formatMask, TXScanPatterns& patterns,
                       TXPatternOfSignature& patternOfSignature) {
    // Signatures are gathered as bits first, so one shared by several chosen formats is searched
    // once.
    uint32_t wanted = 0;
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (formatMask & (1u << entry->FormatId))
            wanted |= entry->SignatureMask;
    patterns.clear();
    // Patterns are numbered without gaps. If sgJpeg (0) and sgRiff (6) are wanted, the mask is
    // 0x41, the patterns get indexes 0 and 1, and the other signatures stay at -1.
    for (int sig = 0; sig < ScanSignatureCount; ++sig) {
        patternOfSignature[size_t(sig)] = -1;
        if (wanted & (1u << sig)) {
            patternOfSignature[size_t(sig)] = int32_t(patterns.size());
            patterns.push_back(ScanSignature(TXScanSignatureName(sig)));
        }
    }
}

// Since 0 is also sfJPG, the result alone does not tell a JPEG match from no match.
int FirstScanFormatWithSignature(int sig) {
    if (sig < 0 || sig >= ScanSignatureCount)
        return 0;
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (entry->SignatureMask & (1u << sig))
            return entry->FormatId;
    return 0;
}

// Reverses the numbering of BuildScanPatterns and needs the array filled by the same call as the
// pattern list. Index must be a position in that list: -1 would match the first signature that is
// not searched.
TXScanSignatureName PatternIndexToSignature(const TXPatternOfSignature& patternOfSignature,
                                            int index) {
    for (int sig = 0; sig < ScanSignatureCount; ++sig)
        if (patternOfSignature[size_t(sig)] == index)
            return TXScanSignatureName(sig);
    return sgJpeg;
}

} // namespace XQV
