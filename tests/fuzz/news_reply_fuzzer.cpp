// Reads arbitrary bytes as a server's reply and as the news list. The first byte chooses
// how the rest is taken:
//   bit 0 set:   as a whole script reply: the reply reader, then its data read as the news
//                list;
//   bit 0 clear: as the news list text itself, or (bit 1 set) as one entry's container, its
//                record checksums repaired first when bit 2 is set;
//   bit 3 set:   (before all of these) as the argument text of a download link.
// Whatever was read is filtered by version, grouped for the panels (with group titles when
// bit 4 is set), sorted and written back, and every action's argument is read as a download
// link. A download read must name a target that stays a plain name in the download folder.
#include "appframe/images/image_item_filer.h"
#include "container_reseal.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/files/path_macros.h"
#include "host/owned.h"
#include "online/net_data_filer.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/panels/toc_download.h"
#include "online/panels/toc_groups.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"
#include "online/toc_versions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XLoom;

namespace {

void ReadDownload(const QString& argument) {
    TXRequestFacts facts;
    facts.ScreenWidth = 1024;
    facts.ScreenHeight = 768;
    const TXTocDownload download = ReadTocDownload(argument, facts);
    const QString base = DownloadBaseName(XCore::ExpandPathMacros(download.FileName));
    if (base.isEmpty() || base.contains(u'/') || base.startsWith(u'.') || base.contains(u'\0'))
        std::abort();
    if (download.FileName.isEmpty() != bool(download.DataFlags & dfIntoMemory))
        std::abort();
}

void UseEntries(XLoom::TXTocCollection* entries, bool showGroups) {
    FilterTocUpdates(entries, QStringLiteral("5.0.7.1"));
    host::Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    for (const TXTocShownGroup& group : ArrangeTocGroups(entries, groups.get(), showGroups, 9))
        for (TXTocItem* entry : group.Entries)
            for (int i = 0; i < entry->Actions()->Count(); ++i) {
                QString argument;
                entry->Actions()->Items(i)->Argument()->GetText(9, true, argument);
                ReadDownload(argument);
            }
    for (int i = 0; i < entries->Count() && i < 4; ++i)
        (void)TocItemContainer(entries->Items(i));
}

void ReadList(const QByteArray& text, bool showGroups) {
    host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    host::Owned<TXTocItemTagFiler> filer(host::Construct<TXTocItemTagFiler>());
    filer->Bind(entries.get(), 0, {});
    filer->LoadFromRawString(text);
    UseEntries(entries.get(), showGroups);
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
    const bool showGroups = mode & 16;
    if (mode & 8) {
        ReadDownload(QString::fromUtf8(bytes));
    } else if (mode & 1) {
        host::Owned<TXNetDataFiler> reply(host::Construct<TXNetDataFiler>());
        reply->AppendReply(bytes.constData(), bytes.size());
        if (reply->Parse())
            ReadList(reply->Data, showGroups);
    } else if (mode & 2) {
        if (mode & 4)
            fuzz_container::ResealChain(bytes);
        host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
        ReadTocItemContainer(entries->Add(), bytes);
        UseEntries(entries.get(), showGroups);
    } else {
        ReadList(bytes, showGroups);
    }
    XCore::ClearThreadError();
    return 0;
}
