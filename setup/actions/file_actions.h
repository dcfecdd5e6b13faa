#pragma once
// The installer's file work: writing, copying, renaming and deleting single files under the
// overwrite rules, and the same over a folder's files by masks. Nothing here follows a
// symbolic link: a link is replaced or deleted as itself, and walks neither enter linked
// folders nor copy or rename links; a walk whose own folder (or a copy's target folder) is
// a link does nothing and fails. Deletes reach what they remove from the folders of the
// places standing (setup/actions/delete_roots.h), through folder handles: a folder on the
// way that is a link, or becomes one while they work, makes them fail, never lead there.
#include "core/app/date_time.h"
#include "setup/actions/overwrite_check.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XInstall {

// True for an absolute path in its cleaned form (no "." or ".." part, no "//"; one trailing
// "/" allowed) without NUL: a place the script names.
bool IsInstallPath(const QString& path);

// The name a new file for Target is written under before it is renamed over Target, when
// Attempt names (from 0) were taken already; kReplaceAttempts names are tried.
inline constexpr int kReplaceAttempts = 100;
QString ReplaceFileTemporaryName(const QString& target, int attempt);

// Puts Bytes at Target by writing a new file beside it (with Mode) and renaming it over
// Target, so a link there is replaced, never written through, and a failure leaves Target.
// Like every file written here, the new file is on the disk (flushed) before it replaces
// Target, and the rename after it; a failed flush is a failed write.
bool ReplaceFileContents(const QString& target, const QByteArray& bytes, unsigned mode);

// Deletes an installed file (a link as itself); for a ".hlp" file (any case) the ".gid" and
// ".fts" files of the same name beside it go first. True when nothing is left at Path (a
// folder on the way is missing, or is a file, too); False when a folder on the way is a
// link.
bool DeleteInstalledFile(const QString& path);

// Writes Bytes to Target under Rule (Version and TimeStamp are the new file's; a non-zero
// TimeStamp becomes the file's date). A declined question gives False with no error code;
// a file that cannot be written records 23 with Target. Target may change (rename answer).
// The new file replaces what is at Target (a file or a link, as itself) only once it is
// whole, so a failure leaves Target as it was. Files that start as programs do ("\x7f" "ELF"
// or "#!") may be run.
bool WriteItemFile(TXOverwriteRule rule, const QString& protectedRelease, QString& target,
                   const QByteArray& bytes, const QString& version,
                   XCore::TXDateTimeValue timeStamp);

// Replaces Target with a copy of Source (its rights and date too) under Rule.
bool CopyFileChecked(TXOverwriteRule rule, QString& target, const QString& source);
// Renames Source to Target under Rule, deleting an existing Target first.
bool RenameFileChecked(TXOverwriteRule rule, QString& target, const QString& source);

// "a;b;c" as masks (blanks around each trimmed, empty ones dropped).
QStringList SplitMasks(const QString& filter);
// Whether Name matches Mask: "*" any run of characters, "?" one, case as it stands; "*.*"
// matches every name.
bool MatchesMask(const QString& name, const QString& mask);

// Copies the files of Source that match each mask into Target (made only where there are
// matches), and with SubFolders the same in every subfolder. Every file is tried; False when
// any failed. Copied receives the path of each file written.
bool CopyFiles(TXOverwriteRule rule, const QString& targetFolder, const QString& sourceFolder,
               const QStringList& masks, bool subFolders, QStringList* copied = nullptr);
// Deletes the matching files and links (folders stay); True when Folder is missing.
bool DeleteFiles(const QString& folder, const QStringList& masks, bool subFolders);
// Gives each file matching the i-th source mask the extension of the i-th new mask, in its
// own folder. A source mask with matches but no new mask raises at its first match (the
// renames made so far stay).
bool RenameFiles(TXOverwriteRule rule, const QString& folder, const QStringList& newMasks,
                 const QStringList& sourceMasks, bool subFolders);

} // namespace XInstall
