// Feeds arbitrary atoms to the MOV/MP4 atom walk behind a valid first "ftyp" header.
#include "carved_extent.h"
#include "host/stream.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/scan_format.h"
#include "recovery/search/search.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray file = XQV::ScanSignature(XQV::sgFtyp24);
    file.append(reinterpret_cast<const char*>(data), qsizetype(size));
    host::MemoryStream* stream = host::Construct<host::MemoryStream>(file);
    XQV::TXSearch* search = host::Construct<XQV::TXSearch>();
    search->SetSource(stream);
    XQV::TXQVScanFormat* format = XQV::NewScanFormat(XQV::sfMOV);
    const int64_t end = format->FindEnd(search, 0);
    if (end >= 0 && end < 23)
        __builtin_trap();
    // A file may run past the data (cut off by the end of the medium): what the carver lists
    // of it is the part that is there.
    if (end >= 0 && !fuzz_carving::ListsThePartOnTheMedium(file.size(), end))
        __builtin_trap();
    format->Free();
    search->Free();
    stream->Free();
    return 0;
}
