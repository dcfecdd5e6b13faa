#include "recovery/formats/avi_format.h"

#include "recovery/formats/format_guard.h"
#include "recovery/formats/format_reader.h"

namespace XQV {

XQV_DEFINE_SCAN_FORMAT(TXQVScanFormatAVI, sfAVI, ".avi", sgRiff)

int64_t TXQVScanFormatAVI::FindEnd(TXSearch* search, int64_t start) {
    return GuardedEnd([&]() -> int64_t {
        static const QByteArray form("AVI ", 4);
        TXFormatReader reader(search, start, false);
        uint32_t size = 0;
        if (!StartsWithOwnSignature(reader) || !reader.Matches(form, 8) || !reader.U32(4, size) ||
            size == 0)
            return -1;
        // The chunk's size counts from after its 8-byte header. A file cut off by the end of
        // the medium keeps this end; the carver lists the part that is there.
        return start + int64_t(size) + 8 - 1;
    });
}

} // namespace XQV
