#pragma once
// The check of the folder the user chose to install into, made before Setup writes anything:
// the folder must be one of the installation's own (not the root, a folder of the system or
// its packages, the home folder or another shared folder), Setup must be able to make it (its
// nearest existing parent is writable), and no part of it that exists may be a link (other than the
// parts the home folder is reached through), so that an installation never follows a link planted
// where it writes.
#include <QString>

namespace XInstall {

enum class TXFolderVerdict { Usable, Shared, NotWritable, Link };

TXFolderVerdict CheckInstallFolder(const QString& folder);

} // namespace XInstall
