/*
 * Checks whether a folder holds a file that one of the script's version search items of the wanted
 * kind accepts, stopping at the first whose version lies in its range.
 */
#include "setup/engine/version_search.h"

#include "setup/actions/version_rules.h"
#include "setup/base/string_functions.h"
#include "setup/base/xsys_utils.h"
#include "setup/script/system_items.h"

#include <QFileInfo>

namespace XInstall {

bool SearchVersion(TXInstall& script, const QString& folder, TXUISearchOptions find) {
    try {
        script.Prepare();
        const QString base = WithTrailingSlash(folder);
        const TXUIItemList& items = script.SearchItems();
        for (int i = 0; i < items.Count(); ++i) {
            auto* item = dynamic_cast<TXUICustomSearchVersionItem*>(items.Items(i));
            if (!item || item->Find != find)
                continue;
            item->FileName = ApplyStringFunctions(item->FileName);
            const bool byRegistry = dynamic_cast<TXUIRegSearchVersionItem*>(item) != nullptr;
            // A registry item keeps its whole FileName below the folder, while other items are
            // looked for directly in it: bin/app.so becomes app.so there.
            const QString candidate =
                base + (byRegistry ? item->FileName : QFileInfo(item->FileName).fileName());
            if (!QFileInfo::exists(candidate))
                continue;
            TXVersionParts version{};
            GetFileVersionParts(candidate, version);
            const TXVersionParts from = ParseVersion(item->FromVersion);
            const TXVersionParts to = ParseVersion(item->ToVersion);
            // Items with another option can never match, even when their file exists.
            if (item->Options != optcVersion && item->Options != optcBuild)
                continue;
            if (VersionInPairRange(version, from, to, item->Options == optcBuild))
                return true;
        }
    } catch (...) {
        // An exception, also one from Prepare, ends the whole search as not found; later items are
        // not tried.
        return false;
    }
    return false;
}

} // namespace XInstall
