/*
 * Holds the user's choices and the results of the work, and keeps them current through
 * notifications. Initialize makes the owned disk record and file collection and waits for the
 * engine's assemble message; Assemble then subscribes to the worker and view gears, which exist by
 * that time. From there KeepOperationError and SetDisk update the stored state, and ForgetRoad
 * clears the results.
 */
#include "recovery/engine/data_gear.h"

#include "recovery/engine/qv_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/engine/view_gear.h"
#include "recovery/files/file_item.h"
#include "recovery/files/file_types.h"
#include "recovery/sources/disk_message.h"

namespace XQV {

using namespace XCore;

X_DEFINE_CLASS(TXQVDataGear)
X_DEFINE_CLASS(TXKVTDataGear)

void TXQVDataGear::Initialize() {
    TXGear::Initialize();
    disk_ = Construct<TXDiskAspect>();
    disk_->NotReady = true;
    foundFiles_ = Construct<TXQVFileCollection>();
    if (IXEngine* engine = Engine())
        engine->AddObserver(TXAssembleAspect::StaticClass(),
                            TXNotifyEvent(this, &TXQVDataGear::Assemble));
}

void TXQVDataGear::DestroyParts() {
    // The subscription goes first, so no assemble message can reach a gear whose parts are already
    // freed.
    if (IXEngine* engine = Engine())
        engine->RemoveCallback(TXNotifyEvent(this, &TXQVDataGear::Assemble));
    if (foundFiles_) {
        foundFiles_->Free();
        foundFiles_ = nullptr;
    }
    if (disk_) {
        disk_->Free();
        disk_ = nullptr;
    }
    TXGear::DestroyParts();
}

void TXQVDataGear::Assemble(IXNotification*) {
    auto* engine = dynamic_cast<TXQVEngine*>(Engine());
    if (!engine)
        return;
    if (TXGear* worker = engine->WorkerGear())
        worker->AddObserver(TXOperationThreadTerminatedAspect::StaticClass(),
                            TXNotifyEvent(this, &TXQVDataGear::KeepOperationError));
    if (TXGear* view = engine->ViewGear())
        view->AddObserver(TXDiskAspect::StaticClass(), TXNotifyEvent(this, &TXQVDataGear::SetDisk));
}

QString TXQVDataGear::GetDiskName() const {
    return disk_->Name;
}

int64_t TXQVDataGear::GetDiskSize() const {
    return disk_->Size;
}

TXQVSource TXQVDataGear::ChosenSource() const {
    // Only scanning an image file reads from ImagePath. Making an image (kind 1) falls through to
    // the disk, because there ImagePath is the file to be written.
    if (SourceKind == qvSourceImageFile)
        return {TXQVSourceKind::ImageFile, ImagePath, 0};
    return {TXQVSourceKind::Disk, disk_->Name, disk_->Size};
}

const QStringList& TXQVDataGear::GetWantedFileTypes() {
    // Without settings the advanced mode also falls back to every known type. WantedList is
    // refilled on each call, so a reference returned earlier shows the new content.
    if (Mode == qvModeAdvanced && Ini)
        Ini->GetFileTypes()->ListChosen(WantedList);
    else
        TXQVFileTypes::ListAll(WantedList);
    return WantedList;
}

void TXQVDataGear::KeepOperationError(IXNotification* n) {
    auto* end = AspectOf<TXOperationThreadTerminatedAspect>(n);
    if (!end)
        return;
    // Both kinds of scan share one record, so a deep scan that ends after a scan replaces its
    // outcome.
    if (end->Text == QLatin1String("Scan") || end->Text == QLatin1String("DeepScan"))
        ScanError = end->Error;
    else if (end->Text == QLatin1String("ImageFile"))
        ImageFileError = end->Error;
    else if (end->Text == QLatin1String("Restore"))
        RestoreError = end->Error;
}

void TXQVDataGear::SetDisk(IXNotification* n) {
    // The content is copied into the gear's own disk object, so pointers obtained from Disk() stay
    // valid.
    if (auto* disk = AspectOf<TXDiskAspect>(n))
        disk_->Assign(disk);
}

void TXQVDataGear::ForgetRoad() {
    {
        // The collection is locked only while it is emptied; the block ends the lock before the
        // outcomes are reset.
        host::MonitorGuard guard(*foundFiles_);
        foundFiles_->Clear();
    }
    ImageFileError = TXErrorData();
    ScanError = TXErrorData();
    RestoreError = TXErrorData();
    RestoreFolder.clear();
}

} // namespace XQV
