// The registry of scan formats: classes by id, extensions, signatures and the patterns the
// carver searches for.
#include "host/owned.h"
#include "recovery/formats/avi_format.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/jpeg_format.h"
#include "recovery/formats/mov_format.h"
#include "recovery/formats/raw_formats.h"

#include <gtest/gtest.h>
#include <memory>

using namespace XQV;

namespace {

// The expected values are written out, so a change in the registry shows up here. A bit of mask
// stands for the signature of that number: 6 is signatures 1 and 2, and 3968 is signatures 7 to
// 11.
struct ClassRow {
    int id;
    const char* className;
    const char* extension;
    uint32_t mask;
    const char* parent;
};

const ClassRow classRows[] = {
    {0, "TXQVScanFormatJPG", ".jpg", 1, "TXQVScanFormat"},
    {1, "TXQVScanFormatTIF", ".tif", 6, "TXQVScanFormat"},
    {2, "TXQVScanFormatDNG", ".dng", 6, "TXQVScanFormatTIF"},
    {3, "TXQVScanFormatCR2", ".cr2", 6, "TXQVScanFormatTIF"},
    {4, "TXQVScanFormatNEF", ".nef", 6, "TXQVScanFormatTIF"},
    {5, "TXQVScanFormatORF", ".orf", 8, "TXQVScanFormatTIF"},
    {6, "TXQVScanFormatPEF", ".pef", 6, "TXQVScanFormatTIF"},
    {7, "TXQVScanFormatARW", ".arw", 6, "TXQVScanFormatTIF"},
    {8, "TXQVScanFormatARWTIF", ".arw", 6, "TXQVScanFormatTIF"},
    {9, "TXQVScanFormatSRF", ".srf", 6, "TXQVScanFormatTIF"},
    {10, "TXQVScanFormatSR2", ".sr2", 6, "TXQVScanFormatTIF"},
    {11, "TXQVScanFormatRAW", ".raw", 6, "TXQVScanFormatTIF"},
    {12, "TXQVScanFormatMRW", ".mrw", 32, "TXQVScanFormat"},
    {13, "TXQVScanFormatRW2", ".rw2", 16, "TXQVScanFormatTIF"},
    {14, "TXQVScanFormatAVI", ".avi", 64, "TXQVScanFormat"},
    {15, "TXQVScanFormatMOV", ".mov", 3968, "TXQVScanFormat"},
    {16, "TXQVScanFormatMP4", ".mp4", 3968, "TXQVScanFormatMOV"},
};

using host::Owned;

} // namespace

TEST(ScanFormatRegistry, EveryClassCarriesItsIdExtensionMaskAndParent) {
    for (const ClassRow& row : classRows) {
        SCOPED_TRACE(row.className);
        const TXQVScanFormatClassEntry& entry = ScanFormatClassById(row.id);
        EXPECT_EQ(entry.FormatId, row.id);
        EXPECT_STREQ(entry.Extension, row.extension);
        EXPECT_EQ(entry.SignatureMask, row.mask);
        EXPECT_EQ(entry.Class().ClassName(), QLatin1String(row.className));
        // Has to stop the test on null, because the next line goes through the pointer.
        ASSERT_NE(entry.Class().ClassParent(), nullptr);
        EXPECT_EQ(entry.Class().ClassParent()->ClassName(), QLatin1String(row.parent));

        Owned<TXQVScanFormat> format(NewScanFormat(row.id));
        EXPECT_EQ(format->ClassName(), QLatin1String(row.className));
        // The id is checked on a new object too, as it is set apart from the class entry read
        // above.
        EXPECT_EQ(format->FormatId(), row.id) << "Initialize takes the class's id";
        EXPECT_EQ(format->GetExtension(), QLatin1String(row.extension));
        EXPECT_EQ(format->CarvedByPicture(), row.id == sfJPG);
    }
}

TEST(ScanFormatRegistry, UnknownIdsGiveTheJpegClass) {
    // 0 is the JPEG class itself; -1, 17 and 255 lie outside the ids 0 to 16 and fall back to it,
    // so a caller cannot tell an unknown id from the result.
    for (int id : {-1, 0, 17, 255})
        EXPECT_EQ(ScanFormatClassById(id).FormatId, sfJPG) << id;
    // 17 low bits, one for each id from 0 to 16.
    EXPECT_EQ(AllScanFormatsMask(), 0x1FFFFu);
}

TEST(ScanFormatRegistry, ExtensionLookupIgnoresCaseButNotSpelling) {
    ASSERT_NE(FindScanFormatClass(".JPG"), nullptr);
    EXPECT_EQ(FindScanFormatClass(".JPG")->FormatId, sfJPG);
    // Unlike the lookup by id, an unknown extension gives null and no fallback. The dot is part of
    // the extension, so "jpg" is unknown as well.
    EXPECT_EQ(FindScanFormatClass(".jpeg"), nullptr);
    EXPECT_EQ(FindScanFormatClass("jpg"), nullptr);
    // Two classes share ".arw": the first by id wins.
    EXPECT_EQ(FindScanFormatClass(".Arw")->FormatId, sfARW);
    EXPECT_EQ(FindScanFormatClass(".mp4")->FormatId, sfMP4);
}

TEST(ScanFormatRegistry, EachSignatureLeadsToItsFirstFormat) {
    // Indexed by signature. Signature 3 has mask 8, which ORF (id 5) carries; signatures 7 to 11
    // are shared by MOV and MP4 and give MOV, the lower id.
    const int expected[ScanSignatureCount] = {0, 1, 1, 5, 13, 12, 14, 15, 15, 15, 15, 15};
    for (int sig = 0; sig < ScanSignatureCount; ++sig)
        EXPECT_EQ(FirstScanFormatWithSignature(sig), expected[sig]) << sig;
    // One past the last signature gives 0, the same value as JPEG.
    EXPECT_EQ(FirstScanFormatWithSignature(ScanSignatureCount), 0);
}

TEST(ScanFormatRegistry, PatternsOfAllFormatsAreTheSignaturesInOrder) {
    TXScanPatterns patterns;
    TXPatternOfSignature index{};
    BuildScanPatterns(AllScanFormatsMask(), patterns, index);
    ASSERT_EQ(patterns.size(), size_t(ScanSignatureCount));
    for (int sig = 0; sig < ScanSignatureCount; ++sig) {
        // With all formats chosen nothing is left out, so pattern and signature numbers are the
        // same.
        EXPECT_EQ(index[size_t(sig)], sig);
        EXPECT_EQ(patterns[size_t(sig)], ScanSignature(TXScanSignatureName(sig)));
        EXPECT_EQ(PatternIndexToSignature(index, sig), sig);
    }
    // The literal is split because the f of ftyp is a hex digit and would be read into the \x18
    // escape. The length is given as the text holds zero bytes. The first four bytes are a
    // big-endian size: 0x18 is 24, and 0x118 below is 280.
    EXPECT_EQ(ScanSignature(sgFtyp24), QByteArray("\0\0\0\x18"
                                                  "ftyp",
                                                  8));
    EXPECT_EQ(ScanSignature(sgSkip280), QByteArray("\0\0\x01\x18"
                                                   "skip",
                                                   8));
}

TEST(ScanFormatRegistry, PatternsOfSomeFormatsKeepSignatureOrder) {
    TXScanPatterns patterns;
    TXPatternOfSignature index{};
    BuildScanPatterns(1u << sfMOV | 1u << sfJPG, patterns, index);
    // One signature of JPEG and five of MOV.
    ASSERT_EQ(patterns.size(), 6u);
    EXPECT_EQ(patterns[0], ScanSignature(sgJpeg));
    EXPECT_EQ(patterns[5], ScanSignature(sgFtyp20));
    // Indexed by signature, with -1 for those that were not asked for. MOV's signatures 7 to 11
    // move up to patterns 1 to 5.
    const TXPatternOfSignature expected = {0, -1, -1, -1, -1, -1, -1, 1, 2, 3, 4, 5};
    EXPECT_EQ(index, expected);
    // Pattern 2 belongs to signature 8. Pattern 9 on the next line does not exist and falls back
    // to the JPEG signature.
    EXPECT_EQ(PatternIndexToSignature(index, 2), sgFtyp32);
    EXPECT_EQ(PatternIndexToSignature(index, 9), sgJpeg);

    // The same containers are used again: a size of 2 shows that the six earlier patterns were
    // replaced and not added to.
    BuildScanPatterns(1u << sfNEF, patterns, index);
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[1], ScanSignature(sgTiffMotorola));
}
