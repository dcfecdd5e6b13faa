// Reads arbitrary bytes as a server's reply and as the news list. The first byte chooses
// how the rest is taken:
//   bit 0 set:   as a whole script reply: the reply reader, then its data read as the news
//                list;
//   bit 0 clear: as the news list text itself, or (bit 1 set) as one entry's container, its
//                record checksums repaired first when bit 2 is set.
// Whatever was read is filtered by version, grouped, sorted and written back.
#include "appframe/images/image_item_filer.h"
#include "container_reseal.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"
#include "online/net_data_filer.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"
#include "online/toc_versions.h"

#include <cstddef>
#include <cstdint>

using namespace XLoom;

namespace {

void UseEntries(XLoom::TXTocCollection* entries) {
    FilterTocUpdates(entries, QStringLiteral("5.0.7.1"));
    host::Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    PrepareTocGroups(entries, groups.get());
    for (int i = 0; i < entries->Count() && i < 4; ++i)
        (void)TocItemContainer(entries->Items(i));
}

void ReadList(const QByteArray& text) {
    host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    host::Owned<TXTocItemTagFiler> filer(host::Construct<TXTocItemTagFiler>());
    filer->Bind(entries.get(), 0, {});
    filer->LoadFromRawString(text);
    UseEntries(entries.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        XMedia::StartupImageItemFiler();
        StartupTocFilers();
        return true;
    }();
    (void)started;
    if (size < 1 || size > (1 << 20))
        return 0;
    const uint8_t mode = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode & 1) {
        host::Owned<TXNetDataFiler> reply(host::Construct<TXNetDataFiler>());
        reply->AppendReply(bytes.constData(), bytes.size());
        if (reply->Parse())
            ReadList(reply->Data);
    } else if (mode & 2) {
        if (mode & 4)
            fuzz_container::ResealChain(bytes);
        host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
        ReadTocItemContainer(entries->Add(), bytes);
        UseEntries(entries.get());
    } else {
        ReadList(bytes);
    }
    XCore::ClearThreadError();
    return 0;
}
