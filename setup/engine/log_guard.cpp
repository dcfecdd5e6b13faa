#include "setup/engine/log_guard.h"

#include "setup/actions/file_actions.h"
#include "setup/actions/install_folders.h"
#include "setup/actions/shell_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xsys_utils.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include "host/registry_file.h"

#include <algorithm>

namespace XInstall {

namespace {

template <typename T> bool IsExactly(const TXUICustomItem& item) {
    return &item.ClassType() == &T::StaticClass();
}

// No link at Folder itself or on the way down from it to Path (Path included); parts that
// are not there lead nowhere.
bool NoLinkFrom(const QString& folder, const QString& path) {
    QString current = WithoutTrailingSlash(folder);
    if (IsSymbolicLink(current))
        return false;
    for (const QString& part :
         path.mid(WithTrailingSlash(folder).size()).split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        if (IsSymbolicLink(current))
            return false;
    }
    return true;
}

// A desktop entry directly in the desktop or one of the menu folders.
bool IsDesktopEntry(const QString& path) {
    if (!path.endsWith(QLatin1String(".desktop")))
        return false;
    const QString parent = ParentFolder(path);
    static constexpr int kEntryFolders[] = {0, 2, 23};
    return std::any_of(std::begin(kEntryFolders), std::end(kEntryFolders), [&](int id) {
        const QString folder = SpecialFolderPath(id);
        return !folder.isEmpty() && folder == parent;
    });
}

QStringList KeyParts(const QString& key) {
    QStringList parts;
    for (const QString& part : key.split(u'\\', Qt::SkipEmptyParts))
        parts << host::RegistryNameKey(part.trimmed());
    return parts;
}

// A key the uninstaller may delete with everything below it.
bool IsDeletableKey(const QString& key) {
    const QStringList parts = KeyParts(key);
    if (parts.size() < 2)
        return false;
    for (const char* shared : {kUninstallKey, kRunKey}) {
        const QStringList list = KeyParts(QLatin1String(shared));
        if (parts.size() <= list.size() && list.mid(0, parts.size()) == parts)
            return false;
    }
    return true;
}

QString GroupPath(const TXUICustomGroupItem& item, const QString& name) {
    return SpecialFolderChild(item.FolderID, name);
}

} // namespace

TXLogGuard::TXLogGuard(const TXUndo& log) {
    QStringList candidates;
    if (log.AppItems()->Count() > 0)
        candidates << log.AppItems()->Items(0)->Folder;
    const TXUIItemList& items = log.Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TXUICustomItem* item = items.Items(i);
        if (IsExactly<TXUIDelFolderItem>(*item))
            candidates << static_cast<const TXUIDelFolderItem*>(item)->FolderName;
        else if (IsExactly<TXUIDelGroupItem>(*item)) {
            const auto* group = static_cast<const TXUIDelGroupItem*>(item);
            candidates << GroupPath(*group, group->GroupName);
        }
    }
    for (const QString& folder : candidates)
        if (IsOwnInstallFolder(folder) && !folders_.contains(WithTrailingSlash(folder)))
            folders_ << WithTrailingSlash(folder);
    reached_ = folders_;
    for (int i = 0; i < items.Count(); ++i)
        if (IsExactly<TXUIDelFileItem>(*items.Items(i))) {
            const QString& file = static_cast<const TXUIDelFileItem*>(items.Items(i))->FileName;
            if (IsInstallPath(file) && IsDesktopEntry(file))
                reached_ << ParentFolder(file);
        }
}

bool TXLogGuard::IsUndoClass(const TXUICustomItem& item) {
    return IsExactly<TXUIDelFileItem>(item) || IsExactly<TXUIDelFilesItem>(item) ||
           IsExactly<TXUIDelFolderItem>(item) || IsExactly<TXUIDelGroupItem>(item) ||
           IsExactly<TXUIDelIconItem>(item) || IsExactly<TXUIDelXIniItem>(item) ||
           IsExactly<TXUIDelRegValItem>(item) || IsExactly<TXUIDelRegKeyItem>(item);
}

bool TXLogGuard::acceptsFile(const QString& path) const {
    if (!IsInstallPath(path))
        return false;
    if (IsDesktopEntry(path))
        return true;
    return std::any_of(folders_.begin(), folders_.end(), [&](const QString& folder) {
        return IsBelowFolder(path, folder) && NoLinkFrom(folder, ParentFolder(path));
    });
}

bool TXLogGuard::acceptsFolder(const QString& folder) const {
    if (!IsInstallPath(folder))
        return false;
    const QString target = WithTrailingSlash(folder);
    return std::any_of(folders_.begin(), folders_.end(), [&](const QString& own) {
        return (own == target || IsBelowFolder(target, own)) && NoLinkFrom(own, target);
    });
}

bool TXLogGuard::acceptsFolderOnTheWay(const QString& folder) const {
    if (!IsInstallPath(folder))
        return false;
    const QString target = WithTrailingSlash(folder);
    const QString home = WithTrailingSlash(PathValues().Home);
    if (home.size() <= 1 || !IsBelowFolder(target, home) || !NoLinkFrom(home, target))
        return false;
    return std::any_of(reached_.begin(), reached_.end(), [&](const QString& place) {
        return WithTrailingSlash(place) == target || IsBelowFolder(place, target);
    });
}

bool TXLogGuard::Accepts(const TXUICustomItem& item) const {
    if (!IsUndoClass(item))
        return false;
    if (auto* file = dynamic_cast<const TXUIDelFileItem*>(&item))
        return acceptsFile(file->FileName);
    if (auto* files = dynamic_cast<const TXUIDelFilesItem*>(&item))
        return acceptsFolder(files->FolderName);
    if (auto* folder = dynamic_cast<const TXUIDelFolderItem*>(&item))
        return acceptsFolder(folder->FolderName) || acceptsFolderOnTheWay(folder->FolderName);
    if (auto* group = dynamic_cast<const TXUIDelGroupItem*>(&item))
        return acceptsFolder(GroupPath(*group, group->GroupName));
    if (auto* icon = dynamic_cast<const TXUIDelIconItem*>(&item)) {
        const QString link = SpecialFolderChild(icon->FolderID, icon->LinkName);
        return !link.isEmpty() && acceptsFile(DesktopEntryPath(link));
    }
    if (auto* key = dynamic_cast<const TXUIDelRegKeyItem*>(&item))
        return IsDeletableKey(key->KeyName) ||
               (key->Options == optrFailIfExists && !KeyParts(key->KeyName).isEmpty());
    if (auto* value = dynamic_cast<const TXUIDelRegValItem*>(&item))
        return !value->KeyName.trimmed().isEmpty();
    return IsExactly<TXUIDelXIniItem>(item);
}

} // namespace XInstall
