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
        // The chunk's size counts from after its 8-byte header.
        const int64_t length = int64_t(size) + 8;
        if (length > reader.Available())
            return -1;
        return start + length - 1;
    });
}

} // namespace XQV
