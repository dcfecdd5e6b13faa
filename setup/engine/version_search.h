#pragma once
// Whether a folder holds a version of the program that the script's search items look for:
// an older one (to refuse installing over it) or the installed one (that an update needs).
// Each search item names a file (the file name part for a folder search, the whole
// expanded name for a registry search) whose version must lie within the item's range,
// (major, minor) compared as pairs of whole numbers, and for a build check the build too.
#include "setup/script/script.h"

namespace XInstall {

// True at the first item of kind Find whose file in Folder has a version within its range.
// The items' file names are expanded and stored back; any error gives False.
bool SearchVersion(TXInstall& script, const QString& folder, TXUISearchOptions find);

} // namespace XInstall
