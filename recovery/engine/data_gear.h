#pragma once
// The data gear: what the user chose (mode, source, disk or image, file types, image file,
// restore folder), the found files, and the outcome of the last operation of each kind. The
// pages read it to fill themselves and to make their requests; the engine takes a scan's or
// a restore's source and folder from the request itself.
#include "core/engine/gear.h"
#include "core/errors/error_data.h"
#include "recovery/files/recovery_messages.h"

#include <QStringList>

namespace XQV {

class IXQVIni;
class TXDiskAspect;
class TXQVFileCollection;

// Mode: typical (every file type) or advanced (the file types the user chose).
enum : uint8_t { qvModeTypical = 0, qvModeAdvanced = 1 };
// SourceKind: restore from a disk, make an image file of a disk, scan an image file.
enum : uint8_t { qvSourceDisk = 0, qvSourceMakeImage = 1, qvSourceImageFile = 2 };

class TXQVDataGear : public XCore::TXGear {
    X_OBJECT(TXQVDataGear, XCore::TXGear)
public:
    // The settings; not owned.
    IXQVIni* Ini = nullptr;
    uint8_t Mode = qvModeTypical;
    uint8_t SourceKind = qvSourceDisk;
    QStringList WantedList;
    XCore::TXErrorData ImageFileError;
    XCore::TXErrorData ScanError;
    XCore::TXErrorData RestoreError;
    QString ImagePath;
    // The checked folder of the last restore, which the finish page and a failed restore's
    // message name.
    QString RestoreFolder;

    // The chosen disk (not ready until the disk page names one).
    TXDiskAspect* Disk() const { return disk_; }
    QString GetDiskName() const;
    int64_t GetDiskSize() const;
    TXQVFileCollection* FoundFiles() const { return foundFiles_; }
    // What a scan or a restore reads: the image file when one is scanned, else the chosen
    // disk.
    TXQVSource ChosenSource() const;

    // In advanced mode the chosen file types of the settings, otherwise every known one;
    // kept in WantedList, which is returned.
    const QStringList& GetWantedFileTypes();
    // Keeps the error record of an ended operation by its name: "Scan" and "DeepScan" in
    // ScanError, "ImageFile" in ImageFileError, "Restore" in RestoreError; others are
    // ignored.
    void KeepOperationError(XCore::IXNotification* n);
    // Takes name, size and readiness of a notified TXDiskAspect.
    void SetDisk(XCore::IXNotification* n);
    // Forgets what the last road found and how it ended: the found files, the operations'
    // outcomes and the restore folder. What the user chose to start from (mode, source kind,
    // image file, disk) stays. A list that shows the found files must let go of them first.
    void ForgetRoad();

protected:
    explicit TXQVDataGear(XCore::IXEngine* engine = nullptr) : XCore::TXGear(engine) {}
    void Initialize() override;
    void DestroyParts() override;
    // On the engine's TXAssembleAspect: listens to the worker gear's thread ends and the view
    // gear's disk announcements.
    virtual void Assemble(XCore::IXNotification* n);

private:
    TXDiskAspect* disk_ = nullptr;
    TXQVFileCollection* foundFiles_ = nullptr;
};

class TXKVTDataGear : public TXQVDataGear {
    X_OBJECT(TXKVTDataGear, TXQVDataGear)
protected:
    explicit TXKVTDataGear(XCore::IXEngine* engine = nullptr) : TXQVDataGear(engine) {}
};

} // namespace XQV
