#pragma once
// The places an installation owns. What an installation may create and what its
// uninstallation may remove are one set, decided by Accepts for both:
//  - its own folder (one the folder check accepts: not a folder of the system, not the home
//    folder, a standard or shared folder or one above them, no link on the way) and what
//    lies in it;
//  - the folder its uninstaller is written to, when that is a folder of its own too;
//  - desktop entries directly in the desktop or autostart folder, or in the menu or a menu
//    group below it, each leading into those two folders (the program of its Exec line or
//    the file of its link); an entry already there is replaced or removed only when it
//    leads there too; and the menu groups, the folders below the menu; these folders only
//    as folders of the user's own (setup/actions/shell_actions.h): a desktop another user
//    can change is none;
//  - the empty folders made on the way to any of these, below the home folder;
//  - its settings keys (a key of a vendor's program, at least "Software\Vendor\Program",
//    not below the system's own "Software\Microsoft", "Software\Classes" or
//    "Software\Policies") and its uninstall entry key, everything below them, and the empty
//    keys on the way to them.
// A delete by masks reaches only the own folder. Nothing is a place through a link.
// Programs that items start, messages they send and the system parameters they set are no
// places: running what the payload carries is the installation's job.
#include "setup/actions/install_folder_check.h"
#include "setup/actions/registry_actions.h"
#include "setup/script/script.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace XInstall {

class TXInstallPlaces {
public:
    // Each folder with a trailing "/"; empty when there is none (an own folder that the
    // folder check refuses is none).
    QString OwnFolder;
    QString UninstallFolder;
    // The hive of the keys below, the uninstall entry key (empty when there is none) and
    // the settings keys.
    uint32_t Root = kHKeyCurrentUser;
    QString EntryKey;
    QStringList SettingsKeys;

    // The places of an installation into OwnFolder with its uninstaller in UninstallFolder:
    // a folder that fails the folder check is left out, as are keys of another shape (the
    // entry key must be one entry of the list of installed programs).
    static TXInstallPlaces Checked(const QString& ownFolder, const QString& uninstallFolder,
                                   uint32_t root, const QString& entryKey,
                                   const QStringList& settingsKeys);

    // The first of the own folders that the folder rule (setup/base/folder_trust.h) refuses
    // as the folders stand now, with the reason: a folder made since the places were checked
    // (below a sticky folder, say) is judged too. Usable when none is refused.
    TXFolderCheck FolderRefusal() const;

    // Whether Item, as it stands (its texts expanded), acts only on these places. When it
    // does not, Place receives the first place it would touch outside them.
    bool Accepts(const TXUICustomItem& item, QString* place = nullptr) const;

    // The folders the places lie in: the own folders, the desktop, autostart and menu
    // folders. What an item removes is reached from the one that holds it
    // (setup/actions/delete_roots.h).
    QStringList Folders() const;

    // Whether Key has the shape of a settings key (see above).
    static bool IsSettingsKeyName(const QString& key);

private:
    // Path lies in the own folder or the uninstaller's (or is one of them, with FolderToo),
    // with no link from there to it.
    bool inOwnFolders(const QString& path, bool folderToo) const;
    bool inOwnFolder(const QString& path, bool folderToo) const;
    // A desktop entry in one of the entry folders that leads into the own folders, or
    // nothing at all at Path.
    bool isOwnDesktopEntry(const QString& path) const;
    bool leadsIntoOwnFolders(const QString& target) const;
    // Folder lies below the home folder and holds one of the places above.
    bool isOnTheWay(const QString& folder) const;
    // The settings keys and the entry key, as parts with the letters folded.
    QList<QStringList> ownKeys() const;
    // Key (in Root) is one of the own keys or lies below one.
    bool isOwnKey(uint32_t root, const QString& key) const;
    // Key (in Root) lies above one of the own keys.
    bool isKeyOnTheWay(uint32_t root, const QString& key) const;
};

// The settings keys a script names for the log LogIdx (kEveryLog: for any): the keys of its
// key items (texts expanded) that have the shape of settings keys.
inline constexpr int kEveryLog = -1;
QStringList SettingsKeysOf(const TXUIItemList& items, int logIdx);

} // namespace XInstall
