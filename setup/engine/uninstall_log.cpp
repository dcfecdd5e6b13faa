/*
 * Builds the script items for an application's uninstall entry, and moves the undo log between
 * memory and its file. AddUninstallRegistration writes no entry itself: it appends items that take
 * effect when the script runs them. SaveUninstallLog gathers the earlier file's steps through
 * ReadEarlierSteps, which loads that file with LoadUninstallLog, and then lets WriteUninstallLog
 * replace it. The log's first application item supplies the path and folder that tie file, entry
 * and installation together.
 */
#include "setup/engine/uninstall_log.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/install_places.h"
#include "setup/engine/log_guard.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/system_items.h"

#include "host/owned.h"
#include "host/stream.h"

#include <cerrno>

namespace XInstall {

namespace {

template <typename T> T* NewItem() {
    return host::Construct<T>();
}

} // namespace

bool AddUninstallRegistration(TXInstall& script, const TXUIAppItem& appItem, TXUndo& log,
                              uint32_t root, const QStringList& keyNames, QString* entryKey) {
    if (!appItem.optSaveLog || HasCondition(InstallRunState().RunFlags, cdCardMode))
        return false;
    if (log.AppItems()->Count() == 0)
        return false;
    const TXUIAppItem* logApp = log.AppItems()->Items(0);
    const QString name = ChooseUninstallKeyName(root, appItem.LogTitle, keyNames, logApp->UILog);
    if (name.isEmpty())
        return false;
    const QString key = QLatin1String(kUninstallKey) + u'\\' + name;
    if (entryKey)
        *entryKey = key;
    const int32_t lg = InstallRunState().LanguageID;
    // The settings keys this installation makes, with those an earlier one recorded in the
    // entry it reuses: what the uninstallation may remove.
    QStringList settings = SettingsKeysOf(script.Items(), appItem.LogIdx);
    // An empty value splits into one empty string, which has to pass IsSettingsKeyName like any
    // other line. Recorded keys go behind the new ones without repeats: new keys A, B and recorded
    // B, C, all valid names, give A, B, C.
    for (const QString& earlier :
         ReadRegString(root, key, QLatin1String(kSettingsKeysValue)).split(u'\n'))
        if (TXInstallPlaces::IsSettingsKeyName(earlier) && !settings.contains(earlier))
            settings << earlier;

    auto* keyItem = NewItem<TXUIRegKeyItem>();
    keyItem->RootID = root;
    keyItem->KeyName = key;
    keyItem->Section = isReg;
    keyItem->ErrorOptions = eoShow;
    keyItem->SaveUndo = true;
    keyItem->Options = optrNone;
    keyItem->LogIdx = appItem.LogIdx;
    script.Items().Add(keyItem);

    const QString comments = LgText(QStringLiteral("ycytsrbctjkw")) + QStringLiteral(": ") +
                             ApplyStringFunctions(appItem.Folder) + QStringLiteral("\r\n") +
                             appItem.UIInfoText(QStringLiteral("Comments"), lg);
    // The install location is the folder of the log's own application item, not of AppItem,
    // because NamedByAnEntry compares an entry's folder with that item.
    const std::pair<const char*, QString> values[] = {
        {"DisplayName", appItem.Title},
        {"DisplayIcon", appItem.Icon},
        {"DisplayVersion", appItem.Version},
        {"Publisher", appItem.UIInfoText(QStringLiteral("Publisher"), lg)},
        {"URLInfoAbout", appItem.UIInfoText(QStringLiteral("URLInfoAbout"), lg)},
        {"URLUpdateInfo", appItem.UIInfoText(QStringLiteral("URLUpdateInfo"), lg)},
        {"HelpLink", appItem.UIInfoText(QStringLiteral("HelpLink"), lg)},
        {"Contact", appItem.UIInfoText(QStringLiteral("Contact"), lg)},
        {"Comments", comments},
        {"UninstallString", UninstallCommand(appItem.UIExe, appItem.UILog)},
        {kSettingsKeysValue, settings.join(u'\n')},
        {kInstallLocationValue, logApp->Folder},
    };
    for (const auto& [valueName, value] : values) {
        auto* item = NewItem<TXUIRegValItem>();
        item->RootID = root;
        item->KeyName = key;
        item->ValueName = QLatin1String(valueName);
        item->Value = value;
        item->ValueType = optrString;
        item->Section = isReg;
        item->ErrorOptions = eoIgnore;
        item->SaveUndo = true;
        item->Options = optrNone;
        item->LogIdx = appItem.LogIdx;
        script.Items().Add(item);
    }

    auto* deleteLog = NewItem<TXUIDelFileItem>();
    deleteLog->FileName = appItem.UILog;
    deleteLog->Section = isFile;
    deleteLog->ErrorOptions = eoIgnore;
    // This item is itself the undo step, so unlike the items above it asks for no undo of its own.
    deleteLog->IsUndo = true;
    deleteLog->LogIdx = appItem.LogIdx;
    script.Items().Add(deleteLog);
    return true;
}

bool LoadUninstallLog(const QString& path, TXUndo& log, TXFileIdentity* read) {
    QByteArray bytes;
    TXFileIdentity identity;
    // The same call yields the bytes and the identity, so the identity belongs to the content
    // parsed below; asking again by path could meet a replaced file.
    const TXFileRead result =
        ReadCheckedFile(path, kUninstallLogLimit, TXFileCheck::OwnFileItself, bytes, &identity);
    if (result != TXFileRead::Read) {
        XError().Set(result == TXFileRead::Missing ? xieFileNotFound : xieRead, 0, path);
        return false;
    }
    host::MemoryStream stream(bytes);
    if (!LoadFilerFromStream(&stream, TXUninstallFiler::StaticClass(), &log)) {
        // SetIfEmpty keeps an error the loader has already recorded.
        XError().SetIfEmpty(xieRead, 0, path);
        return false;
    }
    if (read)
        *read = identity;
    return true;
}

void ReadEarlierSteps(const TXUndo& log, const QList<TXUninstallEntry>& entriesBefore,
                      TXUIItemList& steps) {
    if (log.AppItems()->Count() == 0)
        return;
    const QString path = log.AppItems()->Items(0)->UILog;
    host::Owned<TXUndo> old(host::Construct<TXUndo>());
    TXFileIdentity read;
    if (!LoadUninstallLog(path, *old, &read))
        return;
    // The earlier log is a file anyone who could write there may have made: it adds steps
    // only when it is bound as a log of this installation would be (by an entry that was
    // there before this installation), and then only undo steps on this installation's own
    // places.
    const TXLogGuard guard(log, path, read, entriesBefore);
    while (guard.Bound() && old->Items().Count() > 0) {
        // Extract comes first, so that the old log no longer holds the item when it is added to
        // Steps or freed. Taking index 0 each time keeps the order.
        TXUICustomItem* item = old->Items().Items(0);
        old->Items().Extract(item);
        if (guard.Accepts(*item))
            steps.Add(item);
        else
            item->Free();
    }
}

bool NamedByAnEntry(const TXUndo& log, const QList<TXUninstallEntry>& entries) {
    if (log.AppItems()->Count() == 0)
        return false;
    const TXUIAppItem* app = log.AppItems()->Items(0);
    // The folder is compared with its closing slash, /opt/app as /opt/app/. Log path and folder
    // must both match in the same entry, letter case included.
    const QString folder = WithTrailingSlash(app->Folder);
    for (const TXUninstallEntry& entry : entries)
        if (entry.Log == app->UILog && entry.Folder == folder)
            return true;
    return false;
}

bool SaveUninstallLog(TXUndo& log, const QList<TXUninstallEntry>& entriesBefore) {
    if (log.AppItems()->Count() == 0)
        return false;
    const QString path = log.AppItems()->Items(0)->UILog;
    TXUIItemList earlier;
    // Has to run before WriteUninstallLog, which renames the new file over the one read here.
    ReadEarlierSteps(log, entriesBefore, earlier);
    TXUIItemList& items = log.Items();
    // From the last earlier step back, each goes to the front unless a step already in the
    // log repeats it: the kept ones end in their order.
    while (earlier.Count() > 0) {
        // With earlier steps A, B, C and a log holding B, D: C goes in front (C, B, D), B is freed
        // as a repeat, and A goes in front, giving A, C, B, D. Log stays merged in memory even
        // when the write then fails.
        TXUICustomItem* item = earlier.Items(earlier.Count() - 1);
        earlier.Extract(item);
        if (!HoldsSameItem(items, *item))
            items.Insert(0, item);
        else
            item->Free();
    }
    return WriteUninstallLog(log, path);
}

bool WriteUninstallLog(TXUndo& log, const QString& path) {
    QByteArray bytes;
    if (!SaveFilerToBytes(TXUninstallFiler::StaticClass(), &log, bytes))
        return false;
    // A log the uninstaller would refuse to read is no log of the installation.
    if (bytes.size() > kUninstallLogLimit) {
        // Exactly 16777216 bytes still pass; one byte more ends here, before the file at Path is
        // touched.
        XError().Set(xieWrite, EFBIG, path);
        return false;
    }
    if (!ReplaceFileContents(path, bytes, 0644)) {
        XError().Set(xieWrite, errno, path);
        return false;
    }
    // An earlier log that could not be loaded leaves its error recorded without stopping the save;
    // clearing it lets a successful write end with none.
    XError().Clear();
    return true;
}

} // namespace XInstall
