#pragma once
// The check of an installation's own folder: the one the user chose, made before Setup writes
// anything, and the one an uninstall log names, made before the uninstaller trusts the log.
// HOME must name the home folder by an absolute path. The folder must be written in its
// cleaned form ("//", a "." or ".." part would let a text that looks like one folder name
// another) and be one of the installation's own (not the root, a folder of the system or its
// packages, the home folder or another shared folder, nor in a hidden folder such as ~/.ssh or
// ~/.config, where the user's keys and settings lie; a folder below the home is the user's
// wherever the system puts homes, /var/home/u say), Setup must be able to make it (its nearest
// existing parent is writable), no part of it that exists may be a link (other than the parts
// the home folder is reached through), so that an installation never follows a link planted
// where it writes, and no other user may change a folder on its way (the folder rule,
// setup/base/folder_trust.h). A new installation records itself in the home (its uninstall
// entry, its menu entries), so the home may not lie on a read-only file system either.
//
// Its text must name the very folder: no path holding U+FFFD (the character bytes that are no
// text decode to, which encodes back to other bytes, so another folder), and no installation
// while the home's bytes ($HOME) are not what its decoded name encodes to. A new installation
// must also be one its uninstall entry can name: its folder and its uninstall command's
// program and log hold no '"', '$', '`', '\' nor a control character (the command quotes
// them in double quotes), and every path it writes, with the temporary name a file is
// written under before it takes its place, fits the system's limits (PATH_MAX, NAME_MAX).
// The menu and autostart folders its shortcuts go in are its own places too: the folder rule
// must accept them, and their names must be text, before anything is written.
#include <QString>
#include <QStringList>
#include <utility>

namespace XInstall {

enum class TXFolderVerdict {
    Usable,
    Shared,
    NotWritable,
    Link,
    ReadOnly,
    NotAFolder,
    Unreachable,
    OtherOwner,
    WritableByOthers,
    WritableByGroup,
    AccessList,
    ForbiddenCharacter,
    UndecodableName,
    UndecodableHome,
    PathTooLong,
    NameTooLong,
    Hidden,
    HomeNotSet,
    HomeNotAbsolute,
    ReadOnlyHome,
};

// A verdict with the path it concerns: the folder checked, a folder on its way, a path the
// installation would write or the home. EntryFolder is set when the refusal concerns one of
// the folders the installation puts its menu entries in rather than its own folder.
struct TXFolderCheck {
    TXFolderCheck() = default;
    TXFolderCheck(TXFolderVerdict verdict, QString path, QString entryFolder = QString())
        : Verdict(verdict), Path(std::move(path)), EntryFolder(std::move(entryFolder)) {}

    TXFolderVerdict Verdict = TXFolderVerdict::Usable;
    QString Path;
    QString EntryFolder;

    bool operator==(TXFolderVerdict verdict) const { return Verdict == verdict; }
};

// The names a new installation gives, expanded for the folder checked
// (setup/engine/install_names.h).
struct TXInstallNames {
    // The uninstall command's program and log of each application that gets an entry.
    QStringList Commands;
    // The files and folders the package writes below the folder.
    QStringList Files;
    QStringList Folders;
    // The menu and autostart folders its shortcut and group items work in, each with a
    // trailing "/": they are the installation's own places for its entries, so the folder
    // rule must accept them as it accepts the installation's folder.
    QStringList EntryFolders;
};

// Folder as the home's form names it: a folder named through the home's real path (the home
// reached by a link, /home2/u leading to /var/home2/u) is named below $HOME instead, as every
// path of an installation in the home is. Any other folder as it is.
QString HomeFormOf(const QString& folder);

// Folder as the folder of a new installation that gives Names, or, without them, as the
// folder of an installation that is there. With Names, their entry folders are checked once
// the folder itself passes.
TXFolderCheck CheckInstallFolder(const QString& folder, const TXInstallNames* names = nullptr);

// The folder rule alone over Folder (absolute, cleaned), as the folders stand now.
TXFolderCheck CheckFolderRule(const QString& folder);

// The first of Folders (the entry folders of TXInstallNames) whose name is not text or that
// the folder rule refuses, with EntryFolder naming it; Usable when none is.
TXFolderCheck CheckEntryFolders(const QStringList& folders);

// Whether Folder is one of the system and its packages (/etc, /usr, /var ...), where nothing of
// an installation goes. A folder not in its cleaned form ("//etc/x/") counts as one: its text
// does not say where it lies. A folder below the home is the user's, wherever the system puts
// homes (/var/home/u), unless the home is the root or a folder directly in it (/usr, /var).
bool IsSystemFolder(const QString& folder);

// Whether Path, or the nearest folder above it that is there, lies on a read-only file
// system.
bool OnReadOnlyFileSystem(const QString& path);

// Why Check refused, naming its path; empty for Usable and Shared, whose messages say it.
QString FolderRefusalReason(const TXFolderCheck& check);
// The installer's message for Folder refused by Check; for a refused entry folder it names
// that folder instead.
QString InstallFolderRefusal(const QString& folder, const TXFolderCheck& check);

} // namespace XInstall
