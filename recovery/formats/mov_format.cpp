#include "recovery/formats/mov_format.h"

#include "recovery/formats/format_guard.h"
#include "recovery/formats/format_reader.h"
#include "recovery/search/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatMOV, sfMOV, ".mov", sgFtyp24, sgFtyp32, sgFtyp28, sgSkip280,
                       sgFtyp20)
XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatMP4, sfMP4, ".mp4", sgFtyp24, sgFtyp32, sgFtyp28, sgSkip280,
                       sgFtyp20)

namespace {

// The atoms that may stand at the top level of a MOV or MP4 file; the walk ends at the
// first atom of any other type.
bool isTopLevelAtom(const QByteArray& type) {
    static const char* const types[] = {"ftyp", "moov", "mdat", "free", "skip", "wide",
                                        "uuid", "pnot", "junk", "pict", "meta", "moof",
                                        "mfra", "pdin", "styp", "sidx", "ssix", "prft"};
    return type.size() == 4 && std::any_of(std::begin(types), std::end(types), [&](const char* t) {
               return std::memcmp(type.constData(), t, 4) == 0;
           });
}

// The most of an "ftyp" body that is searched for the MP4 brand; real bodies are a few
// dozen bytes.
constexpr int64_t maxBrandBytes = 4096;
// The most top-level atoms a walk follows.
constexpr int64_t MaxMovAtoms = 1 << 20;

} // namespace

int64_t TXQVScanFormatMOV::FindEnd(TXSearch* search, int64_t start) {
    SetFormatId(sfMOV);
    return GuardedEnd([&]() -> int64_t {
        TXFormatReader reader(search, start);
        if (!StartsWithOwnSignature(reader))
            return -1;
        const int64_t available = reader.Available();
        // A walk that reaches an atom an earlier walk passed, in the same state, ends as that
        // one did: candidates inside one chain of atoms walk it once between them.
        TXChainMemo& memo = search->Memo().MovAtoms;
        memo.Prune(start);
        memo.Begin();
        const auto ended = [&](int64_t last) {
            memo.End(last, false);
            return last >= start ? last : -1;
        };
        int64_t offset = 0;
        bool media = false, merged = false;
        for (int64_t atoms = 0;; ++atoms) {
            if (reader.Terminated())
                AbortSilently();
            int64_t at = start + offset;
            const int64_t index = merged ? -1 : memo.Find(at, media);
            if (index >= 0) {
                if (memo.MarkedFrom(index))
                    SetFormatId(sfMP4);
                if (!memo.Capped())
                    return memo.Result() >= start ? memo.Result() : -1;
                // The remembered chain ran on for its steps without an end: go on after it,
                // in the state it had there.
                atoms += memo.StepsFrom(index);
                if (atoms >= MaxMovAtoms)
                    return -1;
                at = memo.Next();
                offset = at - start;
                media = memo.NextState() != 0;
                merged = true;
                memo.Extend();
            }
            // Even a fragmented movie has some thousands of top-level atoms.
            if (atoms >= MaxMovAtoms) {
                memo.End(-1, true, at, media);
                return -1;
            }
            const uint8_t before = FormatId();
            QByteArray type;
            const int64_t size = readAtom(reader, offset, type);
            memo.Add(at, media, FormatId() != before);
            // A file type atom after the movie's own atoms starts the next file.
            if (size == 0 || (media && type == "ftyp"))
                return ended(at - 1);
            media = media || type == "moov" || type == "mdat";
            // An atom that runs past the data ends a file cut off by the end of the medium:
            // the file ends where the atom would, and the carver lists the part that is there.
            if (size > available - offset)
                return ended(size - 1 > INT64_MAX - at ? INT64_MAX : at + size - 1);
            offset += size;
        }
    });
}

int64_t TXQVScanFormatMOV::readAtom(TXFormatReader& reader, int64_t offset, QByteArray& type) {
    uint32_t size32 = 0;
    if (!reader.U32(offset, size32) || !reader.Bytes(offset + 4, 4, type))
        return 0;
    int64_t size = size32;
    int64_t header = 8;
    if (size32 == 1) {
        uint64_t size64 = 0;
        if (!reader.U64(offset + 8, size64) || size64 > uint64_t(INT64_MAX))
            return 0;
        size = int64_t(size64);
        header = 16;
    }
    // Sizes below the header's own length would not move the walk on.
    if (size < header || !isTopLevelAtom(type))
        return 0;
    if (type == "ftyp" && size > 8) {
        QByteArray brands;
        const int64_t count = std::min(size - header, maxBrandBytes);
        if (reader.Bytes(offset + header, count, brands) && brands.contains("mp4"))
            SetFormatId(sfMP4);
    }
    return size;
}

} // namespace XQV
