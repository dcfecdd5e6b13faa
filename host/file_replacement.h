#pragma once
// Saving over a file: the new content goes into a file created beside it, which replaces
// the old one by a rename only once it is complete and on disk, so a failed or interrupted
// save leaves the old file as it was.
#include "host/file_stream.h"

namespace host {

// A new file beside FileName (never an existing file or a link), open for exclusive
// writing. Raises EFCreateError with the system error when none can be created.
FileStream* CreateReplacementFile(const QString& fileName);
// Flushes Replacement to the device and, when Keep is set, renames it over FileName; a
// replacement that is not kept, or whose flush or rename fails, is removed. The stream stays
// open for its owner to free. The new file keeps the permissions of the one it replaces. True
// when FileName now holds the new content.
bool FinishReplacementFile(FileStream* replacement, const QString& fileName, bool keep);
// Whether Name, in the folder of the file named FileName (both without a folder), is a
// replacement of that file whose writer is gone: one it left when it was ended before its
// rename, which no one will ever finish.
bool IsLeftReplacement(const QString& fileName, const QString& name);
// Puts a rename into the folder of FileName on disk (fsync on the folder); a folder that
// cannot be synced changes nothing.
void SyncFolderOf(const QString& fileName);

} // namespace host
