#pragma once
// Opening files for writing. Saving over a file puts the new content into a file created
// beside it, which replaces the old one by a rename only once it is complete, so a failed
// save leaves the old file as it was.
#include "host/file_stream.h"

namespace XCore {

// An existing file opened for exclusive reading and writing, or a new one created
// exclusively. Raises EFOpenError or EFCreateError with the system error.
host::FileStream* OpenOrCreateFile(const QString& fileName);
// A new file beside FileName (never an existing file or a link), open for exclusive
// writing. Raises EFCreateError with the system error when none can be created.
host::FileStream* CreateReplacementFile(const QString& fileName);
// Flushes Replacement and, when Keep is set, renames it over FileName; a replacement that
// is not kept, or whose flush or rename fails, is removed. The stream stays open for its
// owner to free. True when FileName now holds the new content.
bool FinishReplacementFile(host::FileStream* replacement, const QString& fileName, bool keep);

} // namespace XCore
