// A folder's access list attribute as the folder rule reads it: a list is read whole or not
// at all (its entries are its bytes again), and a list that cannot be read counts as one that
// lets others write.
#include "setup/base/access_list.h"

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XInstall;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray blob(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto entries = ParseAccessList(blob);
    if (entries) {
        QByteArray again(4 + 8 * qsizetype(entries->size()), '\0');
        auto* bytes = reinterpret_cast<uchar*>(again.data());
        qToLittleEndian<uint32_t>(2, bytes);
        for (size_t i = 0; i < entries->size(); ++i) {
            const TXAccessEntry& e = (*entries)[i];
            qToLittleEndian(e.Tag, bytes + 4 + 8 * i);
            qToLittleEndian(e.Permissions, bytes + 6 + 8 * i);
            qToLittleEndian(e.Id, bytes + 8 + 8 * i);
        }
        if (again != blob)
            std::abort();
    }
    const bool othersWrite = AccessListLetsOthersWrite(blob, 1000, 1000);
    if (!entries && !blob.isEmpty() && !othersWrite)
        std::abort();
    return 0;
}
