/*
 * Decides whether an item acts only on what an installation owns. Checked reduces the given
 * folders and keys to those that pass their rules, and Accepts picks the test for an item by its
 * exact class. The path tests rest on InFolder, which compares names first and then looks for
 * links; the registry tests compare keys part by part. Links, desktop entries and the run's state
 * are read anew at each call, so an answer holds only for the moment it is given.
 */
#include "setup/engine/install_places.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folder_check.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/shell_actions.h"
#include "setup/actions/system_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/desktop_entry_reader.h"
#include "setup/base/string_functions.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include <QDir>
#include <algorithm>

namespace XInstall {

namespace {

// No link at Folder itself or on the way down from it to Path (Path included); parts that
// are not there lead nowhere.
bool NoLinkFrom(const QString& folder, const QString& path) {
    QString current = WithoutTrailingSlash(folder);
    if (IsSymbolicLink(current))
        return false;
    // Path must be Folder or lie below it, since the prefix is cut off by length and not compared.
    // With "/home/u/app/" and "/home/u/app/bin/x" the first 12 characters go, and "/home/u/app",
    // "/home/u/app/bin" and "/home/u/app/bin/x" are tested in turn.
    for (const QString& part :
         path.mid(WithTrailingSlash(folder).size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        if (IsSymbolicLink(current))
            return false;
    }
    return true;
}

// Path is Folder or lies below it (FolderToo), or lies strictly below it, with no link on
// the way.
bool InFolder(const QString& path, const QString& folder, bool folderToo) {
    // An empty folder stands for a place that was left out and holds nothing.
    if (folder.isEmpty() || !IsInstallPath(path))
        return false;
    // Folder has to end in "/" for this comparison to match the folder itself.
    const bool same = WithTrailingSlash(path) == folder;
    return ((folderToo && same) || IsBelowFolder(path, folder)) && NoLinkFrom(folder, path);
}

// The folders desktop entries are put in directly, and the menus, below which they may lie
// in groups: each only as a folder of the user's own (setup/actions/shell_actions.h).
QStringList ShortcutFolders(std::initializer_list<int> ids) {
    QStringList folders;
    for (int id : ids)
        if (const QString folder = ShortcutFolderPath(id); !folder.isEmpty())
            folders << folder;
    return folders;
}
QStringList EntryFolders() {
    return ShortcutFolders({0, 7});
}
QStringList MenuFolders() {
    return ShortcutFolders({2, 23});
}

// The menu folder itself is no group: only what lies strictly below it counts.
bool IsMenuGroup(const QString& folder) {
    const QStringList menus = MenuFolders();
    return std::any_of(menus.begin(), menus.end(),
                       [&](const QString& menu) { return InFolder(folder, menu, false); });
}

bool IsInEntryFolder(const QString& path) {
    if (!path.endsWith(QLatin1String(".desktop")) || !IsInstallPath(path))
        return false;
    // Here the parent must be the folder itself, so an entry in a subfolder of one of these is
    // refused, while the menus below accept any depth.
    const QStringList direct = EntryFolders();
    const QString parent = ParentFolder(path);
    if (std::any_of(direct.begin(), direct.end(), [&](const QString& folder) {
            return folder == parent && NoLinkFrom(folder, path);
        }))
        return true;
    const QStringList menus = MenuFolders();
    return std::any_of(menus.begin(), menus.end(),
                       [&](const QString& menu) { return InFolder(path, menu, false); });
}

// Compares whole parts, so "Software\Vendor2" does not start with "Software\Vendor". Equal lists
// match, and an empty prefix matches every key, which callers have to rule out.
bool StartsWith(const QStringList& parts, const QStringList& prefix) {
    return parts.size() >= prefix.size() && parts.mid(0, prefix.size()) == prefix;
}

uint32_t RootOf(const TXUICustomRegItem& item) {
    return EffectiveRegRoot(item.RootID, InstallRunState().IsAdmin);
}

// Exactly one part more than the list: the list itself would make the entries of all programs own,
// and a key below an entry is not an entry.
bool IsUninstallEntryKey(const QString& key) {
    const QStringList list = RegKeyParts(QLatin1String(kUninstallKey));
    const QStringList parts = RegKeyParts(key);
    return parts.size() == list.size() + 1 && StartsWith(parts, list);
}

} // namespace

bool TXInstallPlaces::IsSettingsKeyName(const QString& key) {
    const QStringList parts = RegKeyParts(key);
    static const QStringList systems = {QStringLiteral("MICROSOFT"), QStringLiteral("CLASSES"),
                                        QStringLiteral("POLICIES")};
    // The parts come with their letters folded, hence the capitals here. "Software\Vendor\Program"
    // has three parts and passes; "Software\Vendor" has two and fails, and
    // "Software\Classes\Program" fails by its second part. The size test must come first, as it
    // guards the indexing.
    return parts.size() >= 3 && parts[0] == QLatin1String("SOFTWARE") &&
           !systems.contains(parts[1]);
}

// What is refused is left empty without a word to the caller; the later tests then simply find no
// such place and refuse the items that need it.
TXInstallPlaces TXInstallPlaces::Checked(const QString& ownFolder, const QString& uninstallFolder,
                                         uint32_t root, const QString& entryKey,
                                         const QStringList& settingsKeys) {
    TXInstallPlaces places;
    const auto usable = [](const QString& folder) {
        return !folder.isEmpty() && CheckInstallFolder(folder) == TXFolderVerdict::Usable;
    };
    if (usable(ownFolder))
        places.OwnFolder = WithTrailingSlash(ownFolder);
    if (usable(uninstallFolder))
        places.UninstallFolder = WithTrailingSlash(uninstallFolder);
    places.Root = root;
    if (IsUninstallEntryKey(entryKey))
        places.EntryKey = entryKey;
    for (const QString& key : settingsKeys)
        if (IsSettingsKeyName(key))
            places.SettingsKeys << key;
    return places;
}

// Applies the folder rule alone, not the whole check made in Checked, and looks at the own folder
// before the uninstaller's. The item runner asks this before each item it carries out.
TXFolderCheck TXInstallPlaces::FolderRefusal() const {
    for (const QString& own : {OwnFolder, UninstallFolder})
        if (!own.isEmpty())
            if (const TXFolderCheck rule = CheckFolderRule(own); rule != TXFolderVerdict::Usable)
                return rule;
    return {};
}

// A folder can appear twice, for instance when the uninstaller goes into the own folder.
QStringList TXInstallPlaces::Folders() const {
    QStringList folders = EntryFolders() + MenuFolders();
    for (const QString& own : {OwnFolder, UninstallFolder})
        if (!own.isEmpty())
            folders << own;
    return folders;
}

bool TXInstallPlaces::inOwnFolder(const QString& path, bool folderToo) const {
    return InFolder(path, OwnFolder, folderToo);
}

bool TXInstallPlaces::inOwnFolders(const QString& path, bool folderToo) const {
    return inOwnFolder(path, folderToo) || InFolder(path, UninstallFolder, folderToo);
}

bool TXInstallPlaces::leadsIntoOwnFolders(const QString& target) const {
    // Cleaning resolves ".." in the text before the comparison: with the own folder
    // "/home/u/app/", the target "/home/u/app/../x" becomes "/home/u/x" and does not count. Links
    // are not looked at here.
    const QString path = QDir::cleanPath(target);
    return (!OwnFolder.isEmpty() && IsBelowFolder(path, OwnFolder)) ||
           (!UninstallFolder.isEmpty() && IsBelowFolder(path, UninstallFolder));
}

bool TXInstallPlaces::isOwnDesktopEntry(const QString& path) const {
    if (!IsInEntryFolder(path))
        return false;
    // A free path may be taken, and an entry already gone may be deleted; one that is there must
    // already lead into the own folders, so another program's entry of the same name is neither
    // replaced nor removed.
    return !ExistsAsItself(path) || leadsIntoOwnFolders(DesktopEntryFileTarget(path));
}

bool TXInstallPlaces::isOnTheWay(const QString& folder) const {
    const QString home = WithTrailingSlash(PathValues().Home);
    // A home that is empty or just "/" would put nearly every folder below it, so nothing is on
    // the way then. The home folder itself is not either.
    if (home.size() <= 1 || !InFolder(folder, home, false))
        return false;
    QStringList places = EntryFolders() + MenuFolders();
    for (const QString& own : {OwnFolder, UninstallFolder})
        if (!own.isEmpty())
            places << own;
    // The slash keeps "/home/u/app" from matching the place "/home/u/apps/x/", while
    // "/home/u/apps" does match. A place counts as on the way to itself, which lets a folder item
    // name the menu folder that IsMenuGroup refuses.
    const QString target = WithTrailingSlash(folder);
    return std::any_of(places.begin(), places.end(), [&](const QString& place) {
        return place == target || IsBelowFolder(place, target);
    });
}

QList<QStringList> TXInstallPlaces::ownKeys() const {
    QList<QStringList> keys;
    for (const QString& key : SettingsKeys)
        keys << RegKeyParts(key);
    // An empty entry key must stay out: split into no parts, it would be a prefix of every key and
    // make the whole hive own.
    if (!EntryKey.isEmpty())
        keys << RegKeyParts(EntryKey);
    return keys;
}

// The key has to start with an own key: with "Software\Vendor\Program" own,
// "Software\Vendor\Program\Options" is own too, but "Software\Vendor" is not.
bool TXInstallPlaces::isOwnKey(uint32_t root, const QString& key) const {
    const QStringList parts = RegKeyParts(key);
    const QList<QStringList> owns = ownKeys();
    return root == Root && std::any_of(owns.begin(), owns.end(), [&](const QStringList& own) {
               return StartsWith(parts, own);
           });
}

// The same comparison turned round: the own key has to start with this one, as
// "Software\Vendor\Program" does with "Software\Vendor". A key without parts would fit every own
// key and is refused first.
bool TXInstallPlaces::isKeyOnTheWay(uint32_t root, const QString& key) const {
    const QStringList parts = RegKeyParts(key);
    const QList<QStringList> owns = ownKeys();
    return root == Root && !parts.isEmpty() &&
           std::any_of(owns.begin(), owns.end(),
                       [&](const QStringList& own) { return StartsWith(own, parts); });
}

// Item must have been prepared, since its names are compared as they stand. Exactly matches one
// class and not those derived from it, so a new item class ends in the last branch and is refused
// until it is given a rule.
bool TXInstallPlaces::Accepts(const TXUICustomItem& item, QString* place) const {
    QString where;
    // Keeps only the first refused path, and the class name when that path is empty. Checks joined
    // by && stop at the first failure.
    const auto check = [&](bool ok, const QString& path) {
        if (!ok && where.isEmpty())
            where = path.isEmpty() ? item.ClassName() : path;
        return ok;
    };
    bool ok = true;
    if (Exactly<TXUIFolderItem>(item) || Exactly<TXUIDelFolderItem>(item)) {
        const QString& folder = static_cast<const TXUIFolderItem&>(item).FolderName;
        // The last test lets parent folders be made and removed although they are not own, such as
        // "/home/u/apps" for an own folder "/home/u/apps/x/".
        ok = check(inOwnFolders(folder, true) || IsMenuGroup(folder) || isOnTheWay(folder), folder);
    } else if (Exactly<TXUIGroupItem>(item) || Exactly<TXUIDelGroupItem>(item)) {
        const auto& group = static_cast<const TXUIGroupItem&>(item);
        const QString path = SpecialFolderChild(group.FolderID, group.GroupName);
        ok = check(IsMenuGroup(path), SpecialFolderPath(group.FolderID) + group.GroupName);
    } else if (auto* icon = Exactly<TXUIIconItem>(item)) {
        // Such an item makes no shortcut, so there is no place to judge. The delete item below has
        // no such exception.
        if ((icon->IsDesktop && !InstallRunState().CreateDesktopShortcut) ||
            IsWithoutDesktop(icon->FolderID))
            return true;
        const QString link = SpecialFolderChild(icon->FolderID, icon->LinkName);
        // Without a child path the plain join serves only to name the refused place; the empty
        // link fails the check in any case.
        const QString path = link.isEmpty() ? SpecialFolderPath(icon->FolderID) + icon->LinkName
                                            : DesktopEntryPath(link);
        // Both ends are judged: where the entry is put and what it starts.
        ok = check(!link.isEmpty() && isOwnDesktopEntry(path), path) &&
             check(leadsIntoOwnFolders(icon->FileName), icon->FileName);
    } else if (auto* delIcon = Exactly<TXUIDelIconItem>(item)) {
        const QString link = SpecialFolderChild(delIcon->FolderID, delIcon->LinkName);
        const QString path = link.isEmpty()
                                 ? SpecialFolderPath(delIcon->FolderID) + delIcon->LinkName
                                 : DesktopEntryPath(link);
        ok = check(!link.isEmpty() && isOwnDesktopEntry(path), path);
    } else if (auto* del = Exactly<TXUIDelFileItem>(item)) {
        ok = check(inOwnFolders(del->FileName, false) || isOwnDesktopEntry(del->FileName),
                   del->FileName);
    } else if (Exactly<TXUIFileItem>(item) || Exactly<TXUITextFileItem>(item) ||
               Exactly<TXUICopyFileItem>(item)) {
        const QString& file = static_cast<const TXUICustomFileItem&>(item).FileName;
        ok = check(inOwnFolders(file, false), file);
    } else if (auto* rename = Exactly<TXUIRenameFileItem>(item)) {
        // Renaming takes a file away from one name and puts it at the other, so both must be own.
        ok = check(inOwnFolders(rename->FileName, false), rename->FileName) &&
             check(inOwnFolders(rename->SourceName, false), rename->SourceName);
    } else if (auto* copy = Exactly<TXUICopyFilesItem>(item)) {
        // Only the folder written to is judged, not where the copies come from.
        ok = check(inOwnFolders(copy->FolderName, true), copy->FolderName);
    } else if (Exactly<TXUIDelFilesItem>(item) || Exactly<TXUIRenameFilesItem>(item)) {
        const QString& folder = static_cast<const TXUICustomFilesItem&>(item).FolderName;
        ok = check(inOwnFolder(folder, true), folder);
    } else if (Exactly<TXUIRegKeyItem>(item) || Exactly<TXUIRegValItem>(item) ||
               Exactly<TXUIDelRegValItem>(item)) {
        const auto& reg = static_cast<const TXUICustomRegItem&>(item);
        ok = check(isOwnKey(RootOf(reg), reg.KeyName), reg.KeyName);
    } else if (auto* key = Exactly<TXUIDelRegKeyItem>(item)) {
        const uint32_t root = RootOf(*key);
        // A key above the own ones may hold other programs' keys, so it may be deleted only with
        // the option that spares a key that is not empty.
        const bool emptyOnly = key->Options == optrFailIfExists;
        ok = check(isOwnKey(root, key->KeyName) || (emptyOnly && isKeyOnTheWay(root, key->KeyName)),
                   key->KeyName);
    } else if (auto* profile = Exactly<TXUISysProfilesItem>(item)) {
        const bool own = profile->ProfileType == optPrivateProfileSection ||
                         profile->ProfileType == optPrivateProfileString;
        // The private kinds name their own file; the others are refused whatever they hold, with
        // the system's profile as the place.
        ok = own ? check(inOwnFolders(profile->FileName, false), profile->FileName)
                 : check(false, SystemProfilePath());
    } else {
        // Items that touch no place: texts, components, version searches, the XIni items
        // (which write nothing), programs, messages and system parameters.
        ok = Exactly<TXUITextItem>(item) || Exactly<TXUIComponentItem>(item) ||
             Exactly<TXUIFolderSearchVersionItem>(item) ||
             Exactly<TXUIRegSearchVersionItem>(item) || Exactly<TXUIXIniItem>(item) ||
             Exactly<TXUIDelXIniItem>(item) || Exactly<TXUIExecuteItem>(item) ||
             Exactly<TXUIMessageItem>(item) || Exactly<TXUISysParametersItem>(item);
        // Called only to record the class name when the item is refused; the result is already in
        // ok.
        check(ok, QString());
    }
    // Place is left untouched when the item is accepted.
    if (!ok && place)
        *place = where;
    return ok;
}

QStringList SettingsKeysOf(const TXUIItemList& items, int logIdx) {
    QStringList keys;
    for (int i = 0; i < items.Count(); ++i)
        if (auto* key = Exactly<TXUIRegKeyItem>(*items.Items(i)))
            if (logIdx == kEveryLog || key->LogIdx == logIdx) {
                // The text is expanded here, so the items need not be prepared, but the run's
                // folders must be set. Spellings that differ only in case are both kept, which
                // does no harm as keys are compared folded.
                const QString name = ApplyStringFunctions(key->KeyName);
                if (TXInstallPlaces::IsSettingsKeyName(name) && !keys.contains(name))
                    keys << name;
            }
    return keys;
}

} // namespace XInstall
