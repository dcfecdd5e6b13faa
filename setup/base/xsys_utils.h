#pragma once
// The installer's version and file routines. File routines never follow a symbolic link:
// a link is reported as what it is (not a file), and deleting a folder removes links
// without touching what they point at.
#include "core/app/date_time.h"
#include "setup/base/xstring.h"

#include <QString>

namespace XInstall {

// The version that the build wrote into one of our program files; False without one.
bool GetFileVersionParts(const QString& path, TXVersionParts& parts);
// -1, 0 or 1, part by part (major first), each taken as an unsigned 16-bit value.
int CompareVersionText(const QString& a, const QString& b);
// From <= V <= To.
bool VersionInRange(const QString& v, const QString& from, const QString& to);
// N divided by 10 until it is below 1 (5 gives 0.5, 12 gives 0.12, 10 gives 0.1); 0 for N <= 0.
double MinorAsFraction(int n);

// The size of a regular file; -1 when it is missing, unreadable or not a regular file.
qint64 FileSizeOf(const QString& path);
// The modification time of a regular file as a local date-time value; 0 when unreadable.
XCore::TXDateTimeValue FileDateOf(const QString& path);
// Whether something (a link too) is at Path itself.
bool ExistsAsItself(const QString& path);
// Whether Path itself (a trailing "/" aside) is a symbolic link.
bool IsSymbolicLink(const QString& path);
// Folder followed by "/" unless it ends with one.
QString WithTrailingSlash(const QString& folder);
// Path without its trailing "/"s ("/" itself stays).
QString WithoutTrailingSlash(const QString& path);
// The folder that holds Path, with a trailing "/"; empty when there is none.
QString ParentFolder(const QString& path);
// Path when nothing exists there, else the first free of name1, name2, ... before the
// extension.
QString FreeFileName(const QString& path);
// Creates Folder (with its parents) when missing, then creates and deletes a file in it.
bool IsFolderWritable(const QString& folder);
// Deletes every file of Folder (read-only ones too) and every link in it, the subfolders
// too when SubFolders is set, then the folder itself. A folder that is a link is refused.
// True when the folder is gone.
bool DeleteFolder(const QString& folder, bool subFolders);

// True when the installer runs with the rights to install for every user (effective uid 0).
bool IsAdministrator();

} // namespace XInstall
