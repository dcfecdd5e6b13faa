// Feeds arbitrary bytes to the TIFF directory walk, as the TIFF class and as the RW2 class
// (whose tag rules differ), in both byte orders.
#include "carved_extent.h"
#include "host/stream.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/scan_format.h"
#include "recovery/search/search.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the class and the byte-order mark; the rest follows the mark.
    const int formatId = data[0] & 1 ? XQV::sfRW2 : XQV::sfTIF;
    QByteArray file = data[0] & 2 ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    file.append(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    host::MemoryStream* stream = host::Construct<host::MemoryStream>(file);
    XQV::TXSearch* search = host::Construct<XQV::TXSearch>();
    search->SetSource(stream);
    XQV::TXQVScanFormat* format = XQV::NewScanFormat(formatId);
    const int64_t end = format->FindEnd(search, 0);
    // A file may run past the data (cut off by the end of the medium): what the carver lists
    // of it is the part that is there.
    if (end >= 0 && !fuzz_carving::ListsThePartOnTheMedium(file.size(), end))
        __builtin_trap();
    format->Free();
    search->Free();
    stream->Free();
    return 0;
}
