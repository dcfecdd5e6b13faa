#include "recovery/fat/file_system.h"

namespace XQV {

X_DEFINE_CLASS(TXFileSystemEntry)
X_DEFINE_CLASS(TXFileSystemFolderEntry)
X_DEFINE_CLASS(TXFileSystem)
X_DEFINE_CLASS(TXUnknownFileSystem)

TXFileSystemEntryList* TXFileSystemEntry::GetItems() {
    static TXFileSystemEntryList none;
    return &none;
}

bool TXFileSystem::Open(host::Stream* stream, int64_t diskSize) {
    stream_ = stream;
    diskSize_ = diskSize;
    return true;
}

void TXFileSystem::Reset() {
    stream_ = nullptr;
    diskSize_ = 0;
    root_.Clear();
}

} // namespace XQV
