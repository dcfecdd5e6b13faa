// The end finders of the carver as it runs them: one search over the medium, candidates in
// increasing order, every walk able to take the end of a chain an earlier walk followed. The
// answers must be those of walks that remember nothing (a new search per candidate): the
// first byte picks the distance between candidates, the rest is the medium.
#include "host/owned.h"
#include "host/stream.h"
#include "recovery/formats/format_registry.h"
#include "recovery/formats/scan_format.h"
#include "recovery/search/search.h"

#include <cstddef>
#include <cstdint>

namespace {

using host::Owned;

struct Answer {
    int64_t End;
    uint8_t FormatId;
    bool operator==(const Answer&) const = default;
};

Answer walk(XQV::TXSearch* search, uint8_t formatId, int64_t start) {
    Owned<XQV::TXQVScanFormat> format(XQV::NewScanFormat(formatId));
    const int64_t end = format->FindEnd(search, start);
    return Answer{end, format->FormatId()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int64_t step = 4 * (1 + data[0] % 128);
    Owned<host::MemoryStream> medium(host::Construct<host::MemoryStream>(
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))));
    Owned<XQV::TXSearch> carver(host::Construct<XQV::TXSearch>());
    carver->SetSource(medium.get());
    for (uint8_t formatId : {uint8_t(XQV::sfJPG), uint8_t(XQV::sfMOV)}) {
        carver->SetSource(medium.get()); // a new pass forgets what the last one learnt
        for (int64_t start = 0; start < medium->Size(); start += step) {
            Owned<XQV::TXSearch> fresh(host::Construct<XQV::TXSearch>());
            fresh->SetSource(medium.get());
            if (!(walk(carver.get(), formatId, start) == walk(fresh.get(), formatId, start)))
                __builtin_trap();
        }
    }
    return 0;
}
