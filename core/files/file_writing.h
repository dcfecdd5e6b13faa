#pragma once
// Opening files for writing. Saving over a file puts the new content into a file created
// beside it, which replaces the old one by a rename only once it is complete, so a failed
// save leaves the old file as it was.
#include "host/file_replacement.h"

namespace XCore {

// An existing file opened for exclusive reading and writing, or a new one created
// exclusively. Raises EFOpenError or EFCreateError with the system error.
host::FileStream* OpenOrCreateFile(const QString& fileName);
// The replacement files live in host/ (the registry store saves with them too).
using host::CreateReplacementFile;
using host::FinishReplacementFile;

} // namespace XCore
