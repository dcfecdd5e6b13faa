// Reads arbitrary bytes as what the news panels take from a server. The first byte chooses
// how the rest is taken:
//   bit 0 set:   as the argument text of a download link;
//   bit 0 clear: as the news list, whose entries are grouped for the screen (with groups
//                when bit 1 is set) and whose download links are read.
// Every download read must name a target that stays a plain name in the download folder.
#include "appframe/images/image_item_filer.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/files/path_macros.h"
#include "host/owned.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/panels/toc_download.h"
#include "online/panels/toc_groups.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace XLoom;

namespace {

TXRequestFacts Facts() {
    TXRequestFacts facts;
    facts.LgHex = "0009";
    facts.ScreenWidth = 1024;
    facts.ScreenHeight = 768;
    return facts;
}

void ReadDownload(const QString& argument) {
    const TXTocDownload download = ReadTocDownload(argument, Facts());
    const QString base = DownloadBaseName(XCore::ExpandPathMacros(download.FileName));
    if (base.isEmpty() || base.contains(u'/') || base.startsWith(u'.') || base.contains(u'\0'))
        std::abort();
    if (download.FileName.isEmpty() != bool(download.DataFlags & dfIntoMemory))
        std::abort();
}

void ReadList(const QByteArray& text, bool showGroups) {
    host::Owned<TXTocCollection> entries(host::Construct<TXTocCollection>());
    host::Owned<TXTocItemTagFiler> filer(host::Construct<TXTocItemTagFiler>());
    filer->Bind(entries.get(), 0, {});
    filer->LoadFromRawString(text);
    host::Owned<TXTocGroupCollection> groups(host::Construct<TXTocGroupCollection>());
    for (const TXTocShownGroup& group :
         ArrangeTocGroups(entries.get(), groups.get(), showGroups, 9))
        for (TXTocItem* entry : group.Entries)
            for (int i = 0; i < entry->Actions()->Count(); ++i) {
                QString argument;
                entry->Actions()->Items(i)->Argument()->GetText(9, true, argument);
                ReadDownload(argument);
            }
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
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (mode & 1)
        ReadDownload(QString::fromUtf8(bytes));
    else
        ReadList(bytes, mode & 2);
    XCore::ClearThreadError();
    return 0;
}
