// Registry hive files may be damaged or edited by hand: any bytes must read into a bounded
// tree whose written text reads back whole and writes the same text again.
#include "host/registry_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::RegistryKeyNode root;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const host::RegistryParseResult parsed = host::ParseRegistryFile(text, root);
    if (!parsed.headerOk && (!root.values.isEmpty() || !root.subkeys.isEmpty()))
        std::abort();
    const QByteArray written = host::FormatRegistryFile(root);
    host::RegistryKeyNode again;
    const host::RegistryParseResult reparsed = host::ParseRegistryFile(written, again);
    if (!reparsed.headerOk || reparsed.badLines != 0 || host::FormatRegistryFile(again) != written)
        std::abort();
    return 0;
}
