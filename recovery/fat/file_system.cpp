/*
 * Attaches a file system to a borrowed stream and detaches it; Open leaves earlier root entries in
 * place, Reset clears them.
 */
#include "recovery/fat/file_system.h"

namespace XQV {

X_DEFINE_CLASS(TXFileSystemEntry)
X_DEFINE_CLASS(TXFileSystemFolderEntry)
X_DEFINE_CLASS(TXFileSystem)
X_DEFINE_CLASS(TXUnknownFileSystem)

TXFileSystemEntryList* TXFileSystemEntry::GetItems() {
    // One list for all plain entries, so callers must not add to it.
    static TXFileSystemEntryList none;
    return &none;
}

bool TXFileSystem::Open(host::Stream* stream, const XCore::TXDiskInfoRecord& diskInfo) {
    stream_ = stream;
    diskInfo_ = diskInfo;
    return true;
}

void TXFileSystem::Reset() {
    stream_ = nullptr;
    diskInfo_.Clear();
    root_.Clear();
}

} // namespace XQV
