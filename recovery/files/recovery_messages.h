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

// The wizard's requests to the engine, each turned into a work command.
X_PLAIN_ASPECT(TXQVAction, XCore::TXCustomAspect)
X_PLAIN_ASPECT(TXQVActionImageFile, TXQVAction)
X_PLAIN_ASPECT(TXQVActionDeepScan, TXQVAction)
X_PLAIN_ASPECT(TXQVActionRestoreFiles, TXQVAction)

} // namespace XQV
