#pragma once
// The messages the recovery engine and the wizard exchange about found files and actions.
#include "core/messaging/aspects.h"
#include "recovery/files/file_item.h"

namespace XQV {

// A file the FAT walk or the carver found; carries a new, empty item of its own.
class TXQVFoundFileAspect : public XCore::TXCustomAspect {
    X_OBJECT(TXQVFoundFileAspect, XCore::TXCustomAspect)
public:
    TXQVFoundFileAspect() = default;
    ~TXQVFoundFileAspect() override;
    TXQVFileItem* Item = nullptr;

protected:
    void Initialize() override;
};

// A found file kept in the collection; the item belongs to the collection.
class TXQVAddFileAspect : public XCore::TXCustomAspect {
    X_OBJECT(TXQVAddFileAspect, XCore::TXCustomAspect)
public:
    explicit TXQVAddFileAspect(TXQVFileItem* item = nullptr) : Item(item) {}
    TXQVFileItem* Item;
};

X_PLAIN_ASPECT(TXQVRefreshSelectedFilesAspect, XCore::TXCustomAspect)

// The chosen action: 0 restore from a disk, 1 make an image file, 2 scan an image file.
class TXQVSelectedActionAspect : public XCore::TXCustomAspect {
    X_OBJECT(TXQVSelectedActionAspect, XCore::TXCustomAspect)
public:
    explicit TXQVSelectedActionAspect(uint8_t action = 0) : Action(action) {}
    bool Assign(XCore::TXObject* source) override;
    uint8_t Action;
};

// What a scan or a restore reads: a disk by its device name and size (0 when not known), or
// an image file by its path.
enum class TXQVSourceKind : uint8_t { Disk, ImageFile };
struct TXQVSource {
    TXQVSourceKind Kind = TXQVSourceKind::Disk;
    QString Path;
    int64_t Size = 0;
};

// The wizard's requests to the engine, each turned into a work command with what it carries.
X_PLAIN_ASPECT(TXQVAction, XCore::TXCustomAspect)
X_PLAIN_ASPECT(TXQVActionImageFile, TXQVAction)

// A deep scan of Source.
class TXQVActionDeepScan : public TXQVAction {
    X_OBJECT(TXQVActionDeepScan, TXQVAction)
public:
    explicit TXQVActionDeepScan(const TXQVSource& source = {}) : Source(source) {}
    TXQVSource Source;
};

// A restore of the checked files found on Source into Folder, which was checked against that
// source and created.
class TXQVActionRestoreFiles : public TXQVAction {
    X_OBJECT(TXQVActionRestoreFiles, TXQVAction)
public:
    explicit TXQVActionRestoreFiles(const TXQVSource& source = {},
                                    const QString& folder = QString())
        : Source(source), Folder(folder) {}
    TXQVSource Source;
    QString Folder;
};

} // namespace XQV
