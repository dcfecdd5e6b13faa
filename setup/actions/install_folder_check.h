#pragma once
// The check of an installation's own folder: the one the user chose, made before Setup writes
// anything, and the one an uninstall log names, made before the uninstaller trusts the log.
// The folder must be written in its cleaned form ("//", a "." or ".." part would let a text
// that looks like one folder name another) and be one of the installation's own (not the
// root, a folder of the system or its packages, the home folder or another shared folder, nor
// in a hidden folder such as ~/.ssh or ~/.config, where the user's keys and settings lie),
// Setup must be able to make it (its nearest existing parent is writable), and no part of it
// that exists may be a link (other than the parts the home folder is reached through), so
// that an installation never follows a link planted where it writes.
#include <QString>

namespace XInstall {

enum class TXFolderVerdict { Usable, Shared, NotWritable, Link };

TXFolderVerdict CheckInstallFolder(const QString& folder);

} // namespace XInstall
