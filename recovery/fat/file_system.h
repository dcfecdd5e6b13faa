#pragma once
// The small file-system model: entries (files and folders found in directories) and the
// file-system base that a reader of one kind of volume derives from.
#include "core/base/object.h"
#include "core/base/object_list.h"
#include "core/volume/disk_info.h"

#include <QString>

namespace host {
class Stream;
}

namespace XQV {

class TXFileSystemEntry;
using TXFileSystemEntryList = XCore::TXObjectList<TXFileSystemEntry>;

enum : uint8_t {
    efProcessed = 0x01,
    efDeleted = 0x02,
    efFolder = 0x04,
};

class TXFileSystemEntry : public XCore::TXObject {
    X_OBJECT(TXFileSystemEntry, XCore::TXObject)
public:
    QString Name; // the 8.3 name: trimmed name and extension joined by a dot
    int64_t Size = 0;
    double Created = 0, Modified = 0, Accessed = 0; // 0 = none
    uint32_t FirstCluster = 0;
    uint8_t EntryFlags = 0;

    // The children; a plain entry has none and answers one shared empty list.
    virtual TXFileSystemEntryList* GetItems();

protected:
    TXFileSystemEntry() = default;
};

class TXFileSystemFolderEntry : public TXFileSystemEntry {
    X_OBJECT(TXFileSystemFolderEntry, TXFileSystemEntry)
public:
    TXFileSystemEntryList* GetItems() override { return &items_; }

protected:
    TXFileSystemFolderEntry() = default;

private:
    TXFileSystemEntryList items_;
};

class TXFileSystem : public XCore::TXManagedObject {
    X_OBJECT(TXFileSystem, XCore::TXManagedObject)
public:
    host::Stream* Stream() const { return stream_; }
    const XCore::TXDiskInfoRecord& DiskInfo() const { return diskInfo_; }
    TXFileSystemEntryList* Root() { return &root_; }

    // Takes the source's stream (not owned) and a copy of its volume facts.
    virtual bool Open(host::Stream* stream, const XCore::TXDiskInfoRecord& diskInfo);
    virtual void Reset();

protected:
    TXFileSystem() = default;

private:
    host::Stream* stream_ = nullptr;
    XCore::TXDiskInfoRecord diskInfo_;
    TXFileSystemEntryList root_;
};

class TXUnknownFileSystem : public TXFileSystem {
    X_OBJECT(TXUnknownFileSystem, TXFileSystem)
protected:
    TXUnknownFileSystem() = default;
};

} // namespace XQV
