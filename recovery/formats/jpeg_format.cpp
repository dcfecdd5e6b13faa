#include "recovery/formats/jpeg_format.h"

#include "appframe/images/thumbnails.h"
#include "recovery/formats/format_guard.h"
#include "recovery/formats/format_reader.h"
#include "recovery/search/search.h"

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatJPG, sfJPG, ".jpg", sgJpeg)

namespace {

const QByteArray startOfImage("\xFF\xD8", 2);
const QByteArray endOfImage("\xFF\xD9", 2);
constexpr uint8_t startOfScan = 0xDA;

bool readHeader(TXSearch* search, int64_t position, uint8_t (&header)[4]) {
    for (int i = 0; i < 4; ++i)
        if (!search->ReadByte(header[i], position + i))
            return false;
    return true;
}

// Passes the segment's body through the byte read so that a copy stream receives it.
bool copyBody(TXSearch* search, int64_t position, int64_t count) {
    uint8_t b = 0;
    for (int64_t i = 0; i < count; ++i)
        if (!search->ReadByte(b, position + i))
            return false;
    return true;
}

} // namespace

int64_t WalkJpegSegments(TXSearch* search, int64_t start) {
    if (!search->MatchBytes(startOfImage, start))
        return -1;
    host::Stream* copy = search->CopyTo();
    if (copy)
        copy->WriteBuffer(startOfImage.constData(), startOfImage.size());
    // A walk that reaches a segment an earlier walk passed ends as that one did; only a walk
    // that copies reads every body and goes on by itself.
    TXChainMemo* memo = copy ? nullptr : &search->Memo().JpegSegments;
    if (memo) {
        memo->Prune(start);
        memo->Begin();
    }
    int64_t offset = 2;
    bool first = true;
    bool merged = false; // went on past the end of the remembered chain
    for (int64_t segments = 0;; ++segments) {
        int64_t at = start + offset;
        if (!first && memo && !merged) {
            const int64_t index = memo->Find(at, 0);
            if (index >= 0 && !memo->Capped())
                return memo->Result();
            if (index >= 0) {
                // The remembered chain ran on for its steps without an end: go on after it.
                segments += memo->StepsFrom(index);
                if (segments >= MaxJpegHeaderSegments)
                    return -1;
                at = memo->Next();
                offset = at - start;
                merged = true;
                memo->Extend();
            }
        }
        // Real headers hold a few dozen segments; a chain of thousands is no picture.
        if (segments >= MaxJpegHeaderSegments) {
            if (memo)
                memo->End(-1, true, at);
            return -1;
        }
        if (!first && memo)
            memo->Add(at, 0, false);
        uint8_t header[4] = {};
        const bool read = readHeader(search, at, header);
        const uint8_t marker = header[1];
        const int64_t length = int64_t(header[2]) << 8 | header[3];
        const bool counts = header[0] == 0xFF || marker != 0;
        if (SearchTerminated(search))
            return -1; // cancelled: nothing learnt about the chain
        if (!read || !counts || (first && (marker < 0xE0 || marker > 0xEF))) {
            if (memo && !first)
                memo->End(-1, false);
            return -1;
        }
        if (copy && length > 2 && !copyBody(search, at + 4, length - 2))
            return -1;
        offset += length + 2;
        first = false;
        if (marker == startOfScan) {
            if (memo)
                memo->End(start + offset, false);
            return start + offset;
        }
    }
}

int64_t TXQVScanFormatJPG::FindEnd(TXSearch* search, int64_t start) {
    return GuardedEnd([&]() -> int64_t {
        const int64_t scan = WalkJpegSegments(search, start);
        if (scan < 0)
            return -1;
        // Candidates that share their picture data share its end mark: the stretch searched
        // last is not searched again.
        TXFindMemo& memo = search->Memo().JpegEnd;
        int64_t marker = -1;
        if (memo.Covers(scan)) {
            marker = memo.Found;
        } else {
            marker = search->FindBytesFrom(endOfImage, scan);
            if (!SearchTerminated(search))
                memo = TXFindMemo{scan, marker};
        }
        return marker > start ? marker + 1 : -1;
    });
}

bool TXQVScanFormatJPG::Check(TXSearch* search, int64_t start) {
    return GuardedEnd([&] { return WalkJpegSegments(search, start); }) >= 0;
}

bool TXQVScanFormatJPG::MakePreview(const XMedia::TXSize& size, XMedia::TXSize& info,
                                    XMedia::TXImageObject* image, host::Stream* stream) {
    return XMedia::MakeJpegPreview(size, info, image, stream, 0, MaxPreviewBytes);
}

} // namespace XQV
