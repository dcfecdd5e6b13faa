#include "recovery/formats/format_registry.h"

#include "recovery/formats/avi_format.h"
#include "recovery/formats/jpeg_format.h"
#include "recovery/formats/mov_format.h"
#include "recovery/formats/mrw_format.h"
#include "recovery/formats/raw_formats.h"
#include "recovery/formats/tiff_format.h"

namespace XQV {

namespace {

const TXQVScanFormatClassEntry* const formatClasses[ScanFormatCount] = {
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

const std::array<QByteArray, ScanSignatureCount>& signatures() {
    static const std::array<QByteArray, ScanSignatureCount> table = {
        QByteArray("\xFF\xD8", 2),
        QByteArray("II*\0", 4),
        QByteArray("MM\0*", 4),
        QByteArray("IIRO", 4),
        QByteArray("IIU\0", 4),
        QByteArray("\0MRM", 4),
        QByteArray("RIFF", 4),
        QByteArray("\0\0\0\x18"
                   "ftyp",
                   8),
        QByteArray("\0\0\0\x20"
                   "ftyp",
                   8),
        QByteArray("\0\0\0\x1C"
                   "ftyp",
                   8),
        QByteArray("\0\0\x01\x18"
                   "skip",
                   8),
        // The shortest "ftyp" with one compatible brand, as phone cameras and most encoders
        // write QuickTime files.
        QByteArray("\0\0\0\x14"
                   "ftyp",
                   8),
    };
    return table;
}

} // namespace

const QByteArray& ScanSignature(int sig) {
    return signatures().at(size_t(sig));
}

const TXQVScanFormatClassEntry& ScanFormatClassById(int id) {
    if (id < 1 || id >= ScanFormatCount)
        return *formatClasses[sfJPG];
    return *formatClasses[id];
}

TXQVScanFormat* NewScanFormat(int id) {
    return ScanFormatClassById(id).Create();
}

const TXQVScanFormatClassEntry* FindScanFormatClass(const QString& extension) {
    const QString wanted = extension.toLower();
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (wanted == QLatin1String(entry->Extension))
            return entry;
    return nullptr;
}

uint32_t AllScanFormatsMask() {
    return (1u << ScanFormatCount) - 1;
}

void BuildScanPatterns(uint32_t formatMask, TXScanPatterns& patterns,
                       TXPatternOfSignature& patternOfSignature) {
    uint32_t wanted = 0;
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (formatMask & (1u << entry->FormatId))
            wanted |= entry->SignatureMask;
    patterns.clear();
    for (int sig = 0; sig < ScanSignatureCount; ++sig) {
        patternOfSignature[size_t(sig)] = -1;
        if (wanted & (1u << sig)) {
            patternOfSignature[size_t(sig)] = int32_t(patterns.size());
            patterns.push_back(ScanSignature(sig));
        }
    }
}

int FirstScanFormatWithSignature(int sig) {
    if (sig < 0 || sig >= ScanSignatureCount)
        return 0;
    for (const TXQVScanFormatClassEntry* entry : formatClasses)
        if (entry->SignatureMask & (1u << sig))
            return entry->FormatId;
    return 0;
}

int PatternIndexToSignature(const TXPatternOfSignature& patternOfSignature, int index) {
    for (int sig = 0; sig < ScanSignatureCount; ++sig)
        if (patternOfSignature[size_t(sig)] == index)
            return sig;
    return 0;
}

} // namespace XQV
