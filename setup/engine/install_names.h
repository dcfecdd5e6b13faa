#pragma once
// The names a new installation gives, for the check of the folder it goes into
// (setup/actions/install_folder_check.h): the Folder page and the check at Install both take
// them from here, each for the folder it checks.
#include "setup/actions/install_folder_check.h"
#include "setup/script/script.h"

namespace XInstall {

// The names of Script installed into Folder, its texts expanded as the installation expands
// them with Folder as "<install>": each logged application's uninstall command (its program
// and log), the files and folders its items write below Folder, and the menu and autostart
// folders its shortcut and group items that run put entries in.
TXInstallNames InstallNamesFor(const TXInstall& script, const QString& folder);

} // namespace XInstall
