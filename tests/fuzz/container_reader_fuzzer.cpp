// Feeds arbitrary bytes to the container reader: scan, every item, append-open and pack.
// When the first byte is odd, the record checksums along the chain are repaired first, so
// that the fuzzer reaches past them into the records and items.
#include "container_reseal.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"

#include <cstddef>
#include <cstdint>

using namespace XCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartupErrorRegistry(), true);
    (void)started;
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        fuzz_container::ResealChain(bytes);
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
