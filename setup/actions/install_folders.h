#pragma once
// Which folders may hold an installation of their own. An installation writes into its
// folder and an uninstallation deletes there, so a folder that holds the user's own files or
// other programs' (the root, every folder directly in it, the home folder, the user's
// standard folders with the templates and public-share folders and every other folder of the
// user's folder list, the menu, the data and settings folders, the programs folders and
// their uninstall information, the temporary folder) is none, nor is any folder above one
// of them.
#include <QString>
#include <QStringList>

namespace XInstall {

// The folders named above, each with a trailing "/".
QStringList SharedFolders();

// True for an absolute path in its cleaned form (no "." or ".." part, no "//") that is
// neither the root, nor a folder directly in it, nor one of the shared folders or a folder
// above one.
bool IsOwnInstallFolder(const QString& folder);

// Whether Path lies strictly below Folder (both absolute; Folder with or without "/").
bool IsBelowFolder(const QString& path, const QString& folder);

} // namespace XInstall
