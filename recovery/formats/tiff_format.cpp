/*
 * Finds the last byte of a TIFF-based picture and the place of its embedded JPEG. FindEnd reads
 * the byte order and hands the first directory's offset to a TiffWalk, which gathers the furthest
 * end, the evidence for the raw kind and the offsets of the Exif, GPS and interop directories. The
 * kind is settled between the main chain and those extra directories. All walks of one search
 * share a set of visited offsets and a read budget, so loops and shared data cannot hold the scan.
 * The preview methods rely on the offset FindEnd stored, so it must run first.
 */
#include "recovery/formats/tiff_format.h"

#include "appframe/images/thumbnails.h"
#include "core/errors/thread_errors.h"
#include "recovery/formats/format_guard.h"
#include "recovery/formats/format_reader.h"
#include "recovery/formats/raw_formats.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatTIF, sfTIF, ".tif", sgTiffIntel, sgTiffMotorola)

namespace {

enum : uint32_t {
    tagSensorWidth = 2,
    tagSensorHeight = 3,
    tagPreviewImage = 46,
    tagMake = 271,
    tagModel = 272,
    tagStripOffsets = 273,
    tagStripByteCounts = 279,
    tagRawDataOffset = 280,
    tagTileOffsets = 324,
    tagTileByteCounts = 325,
    tagSubIFDs = 330,
    tagJpegOffset = 513,
    tagJpegLength = 514,
    tagExifIFD = 34665,
    tagGpsIFD = 34853,
    tagInteropIFD = 40965,
    tagDngVersion = 50706,
};

constexpr uint32_t typeAscii = 2;
// Stands in for the walked end when an A100 file's SubIFD value lies beyond that end.
constexpr int64_t sonyA100Length = 20534752;

// Bounds that keep a damaged or hostile file from looping or reading without end.
constexpr int maxDirectories = 256;
constexpr int maxSubIfdDepth = 4;
// Entries past this count are ignored, whereas an array longer than maxArrayEntries ends the whole
// walk.
constexpr uint32_t maxSubIfds = 64;
constexpr uint32_t maxArrayEntries = 1u << 20;
constexpr int64_t maxTextBytes = 256;
// A walk reads each byte of what the file claims about once (its directories, arrays and
// texts); one that reads far more goes over shared data again and again and is no picture.
constexpr int64_t readsPerClaimedByte = 2;
constexpr int64_t readSlack = 64 * 1024;

// Bytes per element, indexed by the TIFF type code; type 3 with a count of 10 makes 20 bytes. An
// unknown type gives 0, so its entry counts as held in the field and claims no outside data.
int64_t typeSize(uint32_t type) {
    static const int64_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(sizes) ? sizes[type] : 0;
}

// A read that fails ends the walk; one that failed without cancellation went past the data.
void NeedRead(TXFormatReader& reader, bool read) {
    if (read)
        return;
    if (!reader.Terminated())
        XCore::SetThreadError(XCore::xecEndOfData);
    AbortSilently();
}

// One value slot of a directory: a single value held in an entry, or an array elsewhere.
struct Slot {
    // Tells an absent tag from one that is present with the value 0.
    bool Set = false;
    bool IsArray = false;
    uint32_t Single = 0;
    uint32_t Count = 0;
    int64_t ElementSize = 0;
    // Counted from the start of the picture; it has a meaning only when IsArray is set.
    int64_t ArrayOffset = 0;
};

struct Entry {
    uint32_t Tag = 0;
    uint32_t Type = 0;
    uint32_t Count = 0;
    uint32_t Value = 0; // the single value, or the offset of the data
    int64_t DataSize = 0;
    bool InField() const { return DataSize <= 4; }
};

class TiffWalk {
public:
    TiffWalk(TXFormatReader& reader, bool rw2Class)
        : reader_(reader), rw2Class_(rw2Class), firstReads_(reader.Reads()) {}

    // One past the last byte, counted from the picture's start, and not cut to the data available.
    int64_t End = 0;
    // The first non-zero candidate wins, while JpegOffset below keeps the last one met.
    int64_t Preview = 0;
    bool Dng = false;
    TXRawEvidence Evidence;
    uint32_t JpegOffset = 0;
    bool SonyA100SubIfds = false;
    uint32_t SonyA100SubIfdValue = 0;
    uint32_t ExifIfd = 0, GpsIfd = 0, InteropIfd = 0;

    // Walks the chain of directories from the one at Offset.
    void WalkChain(uint32_t offset) {
        // A next offset that leads back to a visited directory ends the chain normally, keeping
        // what was gathered so far.
        while (offset != 0 && visit(offset)) {
            uint32_t next = 0;
            take(parseIfd(offset, 0, next));
            offset = next;
        }
    }
    // Parses the one directory at Offset (its next-directory offset is not followed).
    void WalkOne(uint32_t offset) {
        if (offset != 0 && visit(offset)) {
            uint32_t next = 0;
            take(parseIfd(offset, 0, next));
        }
    }

private:
    void take(int64_t end) {
        End = std::max(End, end);
        claim(end);
    }
    // Claims past the data count only up to its end.
    void claim(int64_t end) { claimed_ = std::max(claimed_, std::min(end, reader_.Available())); }

    // The limit and the set cover chained, nested and Exif-style directories together, so one
    // reached by two routes is parsed once.
    bool visit(uint32_t offset) {
        return int(visited_.size()) < maxDirectories && visited_.insert(offset).second;
    }

    void need(bool read) { NeedRead(reader_, read); }
    // Ends the walk when the scan is cancelled or the walk has read more than its budget:
    // a number of bytes proportional to what the file claims so far.
    void stopWhenTerminated() {
        // With 10,000 bytes claimed the walk may read 2 * 10,000 + 65,536 = 85,536 bytes. The
        // claim is capped at the data available, so a huge false offset cannot buy a larger
        // budget.
        if (reader_.Terminated() ||
            reader_.Reads() - firstReads_ > readsPerClaimedByte * claimed_ + readSlack)
            AbortSilently();
    }

    uint32_t u16(int64_t offset) {
        uint32_t v = 0;
        need(reader_.U16(offset, v));
        return v;
    }
    uint32_t u32(int64_t offset) {
        uint32_t v = 0;
        need(reader_.U32(offset, v));
        return v;
    }
    // The clamp means an eight-byte element yields only its first four bytes, and a size of 0
    // reads one.
    uint32_t element(int64_t offset, int64_t size) {
        uint64_t v = 0;
        need(reader_.Number(offset, int(std::clamp<int64_t>(size, 1, 4)), v));
        return uint32_t(v);
    }

    Entry readEntry(int64_t at) {
        Entry e;
        e.Tag = u16(at);
        e.Type = u16(at + 2);
        e.Count = u32(at + 4);
        e.DataSize = typeSize(e.Type) * e.Count;
        const int64_t width = typeSize(e.Type);
        // Small types are read at their own width because they stand at the front of the four-byte
        // field. A big-endian short 8 is stored as 00 08 00 00, which read as 32 bits would give
        // 524288.
        e.Value =
            e.InField() && width <= 2 ? element(at + 8, std::max<int64_t>(width, 1)) : u32(at + 8);
        return e;
    }

    Slot slotOf(const Entry& e) {
        Slot s;
        s.Set = true;
        s.IsArray = !e.InField();
        s.Single = e.Value;
        s.Count = e.Count;
        s.ElementSize = typeSize(e.Type);
        s.ArrayOffset = e.Value;
        if (s.IsArray) {
            // Arrays must lie within the data and stay of a sane length.
            if (s.Count > maxArrayEntries)
                AbortSilently();
            // An array that reaches past the data ends the walk here, before any element is read;
            // one that ends exactly at the limit passes.
            need(s.ArrayOffset + e.DataSize <= reader_.Available());
        }
        return s;
    }

    // An array slot holds more than four bytes of data, so it has at least one element to read.
    uint32_t firstValue(const Slot& s) {
        return s.IsArray ? element(s.ArrayOffset, s.ElementSize) : s.Single;
    }

    // Missing values come back as 0: with 10 strip offsets and 8 byte counts, the last two strips
    // add only their offsets. A single value answers for every index.
    uint32_t valueAt(const Slot& s, uint32_t i) {
        if (!s.Set)
            return 0;
        if (!s.IsArray)
            return s.Single;
        return i < s.Count ? element(s.ArrayOffset + int64_t(i) * s.ElementSize, s.ElementSize) : 0;
    }

    // Short text is read again from the entry itself, since Value keeps only its first element.
    QByteArray readText(const Entry& e, int64_t entryAt) {
        QByteArray text;
        if (e.InField())
            need(reader_.Bytes(entryAt + 8, std::min<int64_t>(e.Count, 4), text));
        else
            need(reader_.Bytes(e.Value, std::min<int64_t>(e.Count, maxTextBytes), text));
        return text;
    }

    // The end of the directory at Offset and of everything it points to.
    int64_t parseIfd(uint32_t offset, int depth, uint32_t& next) {
        const uint32_t count = u16(offset);
        // A directory is a two-byte count, 12 bytes per entry and a four-byte next offset. At
        // offset 8 with 10 entries, the entries start at 10, the next offset stands at 130 and the
        // directory ends at 134.
        const int64_t entriesAt = int64_t(offset) + 2;
        // The directory's own bytes belong to the file.
        int64_t end = entriesAt + 12 * int64_t(count) + 4;
        // Claimed before the entries are read, so that the budget already covers them.
        claim(end);
        auto candidate = [&](int64_t x) {
            end = std::max(end, x);
            claim(x);
        };

        // Offsets and lengths come in separate entries, so they are only collected in the loop and
        // paired after it.
        Slot strips, stripCounts, tiles, tileCounts;
        std::vector<uint32_t> subIfds;
        for (uint32_t i = 0; i < count; ++i) {
            stopWhenTerminated();
            const int64_t at = entriesAt + 12 * int64_t(i);
            const Entry e = readEntry(at);
            switch (e.Tag) {
            case tagSensorWidth:
                width_ = e.Value;
                break;
            case tagSensorHeight:
                height_ = e.Value;
                break;
            case tagPreviewImage:
                if (rw2Class_ && Preview == 0)
                    Preview = e.Value;
                break;
            case tagMake:
            case tagModel:
                (e.Tag == tagMake ? Evidence.Make : Evidence.Model) = readText(e, at);
                // The end uses the full count even where readText stopped at its limit. These two
                // tags are left out of the general rule after the switch, which adds one byte for
                // text.
                if (!e.InField())
                    candidate(int64_t(e.Value) + e.Count);
                break;
            case tagStripOffsets:
                // An offset of all ones counts as none: StripOffsetsMet is not set, which lets
                // FindEnd fall back on the byte count.
                if (e.Value == 0xFFFFFFFFu)
                    break;
                Evidence.StripOffsetsMet = true;
                strips = slotOf(e);
                if (Preview == 0)
                    Preview = firstValue(strips);
                break;
            case tagStripByteCounts:
            case tagJpegLength:
                stripCounts = slotOf(e);
                if (e.Tag == tagStripByteCounts && !stripCounts.IsArray && e.Value != 0)
                    Evidence.StripByteCount = e.Value;
                break;
            case tagRawDataOffset:
                if (rw2Class_) {
                    Evidence.StripOffsetsMet = true;
                    // The raw data offset is treated as a lone strip, so the strip code below
                    // works out its end.
                    strips = Slot{true, false, e.Value, 1, 4, 0};
                }
                break;
            case tagTileOffsets:
                tiles = slotOf(e);
                break;
            case tagTileByteCounts:
                tileCounts = slotOf(e);
                break;
            case tagSubIFDs:
                // Needs the model already read, which holds for entries in ascending tag order
                // (272 before 330). For this model the value is kept for FindEnd and not followed
                // as a directory.
                if (Evidence.Model.toUpper().contains("DSLR-A100")) {
                    SonyA100SubIfds = true;
                    SonyA100SubIfdValue = e.Value;
                } else if (e.Count == 1) {
                    subIfds.push_back(e.Value);
                } else {
                    // With several entries Value is the offset of a list of four-byte directory
                    // offsets; with exactly one it is the directory's offset itself.
                    for (uint32_t k = 0; k < std::min(e.Count, maxSubIfds); ++k)
                        subIfds.push_back(u32(int64_t(e.Value) + 4 * int64_t(k)));
                }
                break;
            case tagJpegOffset:
                // Shares the strip slots with the JPEG length, so the embedded JPEG is measured
                // like any other strip.
                strips = slotOf(e);
                JpegOffset = firstValue(strips);
                if (Preview == 0)
                    Preview = JpegOffset;
                break;
            case tagExifIFD:
                ExifIfd = e.Value;
                break;
            case tagGpsIFD:
                GpsIfd = e.Value;
                break;
            case tagInteropIFD:
                InteropIfd = e.Value;
                break;
            case tagDngVersion:
                Dng = true;
                break;
            default:
                break;
            }
            // Data stored outside the entry belongs to the file.
            if (e.Tag != tagMake && e.Tag != tagModel && e.DataSize >= 5)
                candidate(int64_t(e.Value) + e.DataSize + (e.Type == typeAscii ? 1 : 0));
        }
        next = u32(entriesAt + 12 * int64_t(count));

        if (strips.Set && strips.IsArray) {
            for (uint32_t i = 0; i < strips.Count; ++i) {
                stopWhenTerminated();
                const uint32_t at = valueAt(strips, i);
                if (at != 0)
                    candidate(int64_t(at) + valueAt(stripCounts, i));
            }
        } else if (strips.Set && strips.Single != 0) {
            // Without a byte count, the RW2 class assumes two bytes per sensor pixel: 4000 by 3000
            // gives 24,000,000 bytes.
            int64_t bytes = valueAt(stripCounts, 0);
            if (rw2Class_ && bytes == 0)
                bytes = int64_t(width_) * height_ * 2;
            candidate(int64_t(strips.Single) + bytes);
        }
        if (tiles.Set) {
            const uint32_t n = tiles.IsArray ? tiles.Count : 1;
            for (uint32_t i = 0; i < n; ++i) {
                stopWhenTerminated();
                candidate(int64_t(valueAt(tiles, i)) + valueAt(tileCounts, i));
            }
        }
        // The depth is tested before visit, so a directory refused for its depth is not marked as
        // seen. The next offset of a nested directory is read but not followed.
        for (uint32_t sub : subIfds) {
            if (depth >= maxSubIfdDepth || sub == 0 || !visit(sub))
                continue;
            uint32_t ignored = 0;
            candidate(parseIfd(sub, depth + 1, ignored));
        }
        return end;
    }

    TXFormatReader& reader_;
    bool rw2Class_;
    int64_t firstReads_;
    int64_t claimed_ = 0; // the furthest byte the walk has met a claim to
    // Kept across directories, so a size met in one can serve a strip in a later one.
    uint32_t width_ = 0, height_ = 0;
    std::unordered_set<uint32_t> visited_;
};

// The embedded JPEG at Offset drawn as a JPEG file is; a raw file reports no size of its own.
bool drawPreview(const XMedia::TXSize& size, XMedia::TXSize& info, XMedia::TXImageObject* image,
                 host::Stream* stream, int64_t offset) {
    const bool drawn = XMedia::MakeJpegPreview(size, info, image, stream, offset, MaxPreviewBytes);
    info.Clear();
    return drawn;
}

} // namespace

int64_t TXQVScanFormatTIF::FindEnd(TXSearch* search, int64_t start) {
    // Clears what an earlier search on this object left behind.
    SetFormatId(sfTIF);
    previewOffset_ = 0;
    const int64_t result = GuardedEnd([&]() -> int64_t {
        TXFormatReader reader(search, start);
        if (reader.Matches(QByteArray("II", 2), 0))
            reader.SetBigEndian(false);
        else if (!reader.Matches(QByteArray("MM", 2), 0))
            return -1;
        // Asks the format class and not the current id, which was just set to sfTIF.
        TiffWalk walk(reader, FormatClass().FormatId == sfRW2);
        uint32_t first = 0;
        NeedRead(reader, reader.U32(4, first));
        walk.WalkChain(first);
        if (walk.Dng)
            SetFormatId(sfDNG);
        // A DNG mark found in the chain takes precedence, so the maker's evidence is weighed only
        // without it.
        if (FormatId() == sfTIF) {
            NeedRead(reader, reader.Bytes(0, 4, walk.Evidence.Head));
            SetFormatId(RecogniseRawKind(walk.Evidence));
        }
        // Walked after the kind is recognised, so their tags cannot alter that evidence. Exif
        // comes before interop because parsing it may be what records the interop offset.
        walk.WalkOne(walk.ExifIfd);
        walk.WalkOne(walk.GpsIfd);
        walk.WalkOne(walk.InteropIfd);
        if (walk.Dng)
            SetFormatId(sfDNG);
        int64_t end = walk.End;
        if (walk.SonyA100SubIfds) {
            SetFormatId(sfARW);
            if (end < int64_t(walk.SonyA100SubIfdValue))
                end = sonyA100Length;
        }
        // With a length but no usable offset, the image data is taken to follow the furthest byte
        // found: an end of 2,000 and a count of 50,000 give 52,000.
        if (!walk.Evidence.StripOffsetsMet && walk.Evidence.StripByteCount != 0)
            end += walk.Evidence.StripByteCount;
        switch (FormatId()) {
        case sfTIF:
        case sfDNG:
            previewOffset_ = 0;
            break;
        // These two kinds use the offset from the JPEG tag, as the first candidate in Preview may
        // be a strip of other image data.
        case sfNEF:
        case sfPEF:
            previewOffset_ = walk.JpegOffset;
            break;
        default:
            previewOffset_ = walk.Preview;
            break;
        }
        // Data that the directories place past the end of the medium leaves the file cut
        // off there: it keeps this end, and the carver lists the part that is there.
        if (reader.Terminated() || end <= 0)
            return -1;
        // The result is the position of the last byte itself: start 4096 with an end of 1000 gives
        // 5095.
        return start + end - 1;
    });
    // A failed search must not leave a preview offset for the methods below.
    if (result < 0)
        previewOffset_ = 0;
    return result;
}

// Gives an empty block when there is no preview or it starts at or past the file's end.
XCore::TXBlock TXQVScanFormatTIF::PreviewExtent(int64_t fileSize) const {
    if (previewOffset_ <= 0 || previewOffset_ >= fileSize)
        return XCore::TXBlock{0, 0};
    return XCore::TXBlock{previewOffset_, std::min(fileSize - previewOffset_, MaxPreviewBytes)};
}

bool TXQVScanFormatTIF::MakePreview(const XMedia::TXSize& size, XMedia::TXSize& info,
                                    XMedia::TXImageObject* image, host::Stream* stream) {
    if (previewOffset_ == 0) {
        ClearPreview(info, image);
        return false;
    }
    return drawPreview(size, info, image, stream, previewOffset_);
}

bool TXQVScanFormatTIF::MakePreviewFromExtent(const XMedia::TXSize& size, XMedia::TXSize& info,
                                              XMedia::TXImageObject* image, host::Stream* data) {
    if (previewOffset_ == 0) {
        ClearPreview(info, image);
        return false;
    }
    // Data begins at the extent PreviewExtent returned, so the JPEG is at its offset 0.
    return drawPreview(size, info, image, data, 0);
}

} // namespace XQV
