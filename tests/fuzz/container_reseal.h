#pragma once
// Repairs the checksums of a container's file header, links, and group and header bodies,
// so that fuzz targets reach past them into the records and items.
#include "core/container/container_records.h"
#include "core/container/crc32.h"

#include <QByteArray>
#include <cstring>

namespace fuzz_container {

inline void ResealBody(QByteArray& f, int64_t pos, int64_t bodySize) {
    if (pos >= 0 && pos + XCore::kRecordPrefixSize + bodySize <= f.size())
        XCore::PutLE32(f.data() + pos + 4,
                       XCore::UpdateCRC32(0, f.constData() + pos + XCore::kRecordPrefixSize,
                                          uint64_t(bodySize)));
}

inline void ResealChain(QByteArray& f) {
    using namespace XCore;
    ResealBody(f, 0, kFileHeaderBodySize);
    int64_t pos = kFileHeaderSize;
    for (int steps = 0; steps < 10000 && pos + kLinkSize <= f.size(); ++steps) {
        if (std::memcmp(f.constData() + pos, "XXNQ", 4) != 0)
            return;
        PutLE32(f.data() + pos + 4, UpdateCRC32(0, f.constData() + pos + 8, 8));
        const int64_t record = pos + kLinkSize;
        if (record + 4 <= f.size()) {
            if (std::memcmp(f.constData() + record, "XXGQ", 4) == 0)
                ResealBody(f, record, kGroupBodySize);
            else if (std::memcmp(f.constData() + record, "XXHQ", 4) == 0)
                ResealBody(f, record, kHeaderBodySize);
        }
        const int64_t next = GetLE64(f.constData() + pos + 8);
        if (next <= pos || next > f.size()) // also keeps pos + kLinkSize from overflowing
            return;
        pos = next;
    }
}

} // namespace fuzz_container
