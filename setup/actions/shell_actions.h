#pragma once
// Folders, menu groups and shortcuts of an installation. A group is a folder below one of
// the special folders; a shortcut is a desktop entry there. A special folder that does not
// exist here, or a name that would lead out of its folder, makes the step fail.
//
// A special folder takes shortcuts and groups only as a folder of the user's own: its name
// is text (no U+FFFD, which would encode to another folder's bytes) and the folder rule
// accepts it as it accepts the installation's folder (setup/actions/install_folder_check.h:
// no other user can change it or a folder on its way, opened part by part without following
// a link); the desktop must also be no folder of the system. A desktop that fails this, or
// is not there, is no desktop: a shortcut on it is not made, as when the user asks for none,
// and nothing there is removed.
#include <QString>
#include <QStringList>

namespace XInstall {

// Creates Folder with every missing parent; failure records 20 with the folder.
bool CreateInstallFolder(const QString& folder);
// Folder and those above it that are not there yet, the outermost first, each with a
// trailing "/": what creating Folder makes, so that its undo removes exactly that.
QStringList MissingFolders(const QString& folder);
// Removes Folder when it is empty; True when it is not there (nor a folder on the way), False
// when it holds anything, is no folder, or a folder on the way is a link.
bool RemoveEmptyFolder(const QString& folder);

// The special folder FolderID (with a trailing "/") as shortcuts and groups are put in it:
// empty when there is none or it is no folder of the user's own (see above).
QString ShortcutFolderPath(int folderId);
// Whether FolderID names the desktop (0 or 16) and there is no desktop of the user's own.
bool IsWithoutDesktop(int folderId);
// Whether FolderID names a menu (2, 23) or the autostart folder (7): folders the desktop
// reads entries from, where an installation puts its own.
bool IsEntryFolderID(int folderId);

// That folder followed by Name; empty when there is no such folder or the result leaves it.
QString SpecialFolderChild(int folderId, const QString& name);

// The group's folder, made with its parents; failure records 20 with the path.
bool CreateGroupFolder(int folderId, const QString& groupName, QString& path);
// Removes the group's folder when it exists (result of the removal), else True (a folder on
// the way missing or a file); False when a folder on the way is a link.
bool RemoveGroupFolder(int folderId, const QString& groupName);

// Writes the shortcut LinkName in the special folder to Target with Arguments; Path becomes
// the entry written. Failure records 23 with the path.
bool CreateShortcut(int folderId, const QString& linkName, const QString& description,
                    const QString& target, const QString& arguments, const QString& workingFolder,
                    int iconIndex, QString& path);
// Deletes the shortcut's entry when it exists (result of the deletion), else True.
bool DeleteShortcut(int folderId, const QString& linkName);

} // namespace XInstall
