// Feeds arbitrary bytes to the container reader: scan, every item, append-open and pack.
// When the first byte is odd, the record checksums along the chain are repaired first, so
// that the fuzzer reaches past them into the records and items.
#include "core/container/crc32.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace XCore;

namespace {

void resealBody(QByteArray& f, int64_t pos, int64_t bodySize) {
    if (pos >= 0 && pos + kRecordPrefixSize + bodySize <= f.size())
        PutLE32(f.data() + pos + 4,
                UpdateCRC32(0, f.constData() + pos + kRecordPrefixSize, uint64_t(bodySize)));
}

void resealChain(QByteArray& f) {
    resealBody(f, 0, kFileHeaderBodySize);
    int64_t pos = kFileHeaderSize;
    for (int steps = 0; steps < 10000 && pos + kLinkSize <= f.size(); ++steps) {
        if (std::memcmp(f.constData() + pos, "XXNQ", 4) != 0)
            return;
        PutLE32(f.data() + pos + 4, UpdateCRC32(0, f.constData() + pos + 8, 8));
        const int64_t record = pos + kLinkSize;
        if (record + 4 <= f.size()) {
            if (std::memcmp(f.constData() + record, "XXGQ", 4) == 0)
                resealBody(f, record, kGroupBodySize);
            else if (std::memcmp(f.constData() + record, "XXHQ", 4) == 0)
                resealBody(f, record, kHeaderBodySize);
        }
        const int64_t next = GetLE64(f.constData() + pos + 8);
        if (next <= pos || next > f.size()) // also keeps pos + kLinkSize from overflowing
            return;
        pos = next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartupErrorRegistry(), true);
    (void)started;
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        resealChain(bytes);
    host::MemoryStream stream(bytes);
    TXQStream* c = Construct<TXQStream>();
    c->InflateLimit = 16 << 20;
    if (c->Open(xqoRead, &stream, 0, nullptr, false)) {
        for (int g = 0; g < c->Groups.Count(); ++g) {
            TXRGroupObject* group = c->Groups.Items(g);
            for (int h = 0; h < group->Headers.Count(); ++h) {
                TXRHeaderObject* header = group->Headers.Items(h);
                for (int e = 0; e <= int(header->Entries.size()); ++e) {
                    host::MemoryStream item;
                    c->ReadStreamItem(header, e, &item, nullptr);
                }
            }
        }
        host::MemoryStream packed;
        c->Pack(&packed, nullptr, false);
    }
    // Appending reads only the header and walks the chain for the highest GroupID.
    host::MemoryStream copy(stream.Data());
    if (c->OpenAppend(xqoRead | xqoWrite, &copy, 0, nullptr, false)) {
        host::MemoryStream extra(QByteArray("x"));
        c->AddGroupFromStream(QStringLiteral("Fuzz"), &extra);
    }
    c->Free();
    return 0;
}
