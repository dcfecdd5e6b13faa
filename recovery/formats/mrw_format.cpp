#include "recovery/formats/mrw_format.h"

#include "recovery/formats/format_guard.h"
#include "recovery/formats/format_reader.h"

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatMRW, sfMRW, ".mrw", sgMinoltaRaw)

namespace {
// The "\0MRM" mark and the header-block length that follows it.
constexpr int64_t headerSize = 8;
} // namespace

int64_t TXQVScanFormatMRW::FindEnd(TXSearch* search, int64_t start) {
    return GuardedEnd([&]() -> int64_t {
        TXFormatReader reader(search, start);
        uint32_t blockLength = 0, rows = 0, columns = 0, depth = 0;
        if (!StartsWithOwnSignature(reader) || !reader.U32(4, blockLength))
            return -1;
        if (!reader.U16(24, rows) || !reader.U16(26, columns) || rows == 0 || columns == 0)
            return -1;
        if (!reader.U8(32, depth))
            return -1;
        SetSizes(int32_t(rows), int32_t(columns));
        const int64_t pixels = int64_t(rows) * columns / 2;
        const int64_t rawSize = pixels * (depth == 16 ? 4 : 3);
        // The header-block length counts from after the 8-byte mark, and the raw data
        // follows the header block. A file cut off by the end of the medium keeps this end;
        // the carver lists the part that is there.
        return start + headerSize + blockLength + rawSize - 1;
    });
}

} // namespace XQV
