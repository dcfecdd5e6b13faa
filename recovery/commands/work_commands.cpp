/*
 * Turns each work command into the thread that carries it out. Each CreateThread passes the gear's
 * worker and data to a new thread and copies the command's own fields into it before returning it.
 * The scan commands also decide whether the thread opens its source first.
 */
#include "recovery/commands/work_commands.h"

#include "recovery/imaging/disk_image_thread.h"
#include "recovery/restore/restore_files_thread.h"
#include "recovery/scan/deep_scan_thread.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXQVDiskWorkCommand)
namespace XWork {
// This class and the imaging command below share a name, so each needs its definition inside its
// own namespace.
X_DEFINE_CLASS(TXQVDiskImageWorkCommand)
}
X_DEFINE_CLASS(TXQVDiskImageWorkCommand)
X_DEFINE_CLASS(TXQVDiskDeepScanWorkCommand)
X_DEFINE_CLASS(TXQVDiskImageDeepScanWorkCommand)
X_DEFINE_CLASS(TXQVDiskRestoreFilesWorkCommand)
X_DEFINE_CLASS(TXQVDiskImageRestoreFilesWorkCommand)

TXCustomQVThread* TXQVDiskDeepScanWorkCommand::CreateThread() {
    auto* thread =
        new TXQVDeepScanThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->DiskPath = DiskPath;
    thread->DiskSize = DiskSize;
    // With an empty path there is nothing to open, so the flag is false and the thread is not told
    // to open a source first.
    thread->OpenSourceFirst = !DiskPath.isEmpty();
    return thread;
}

TXCustomQVThread* TXQVDiskImageDeepScanWorkCommand::CreateThread() {
    auto* thread =
        new TXQVDeepScanThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->ImagePath = ImagePath;
    thread->OpenSourceFirst = !ImagePath.isEmpty();
    return thread;
}

TXCustomQVThread* TXQVDiskRestoreFilesWorkCommand::CreateThread() {
    auto* thread =
        new TXQVRestoreFilesThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->DiskPath = DiskPath;
    thread->DiskSize = DiskSize;
    thread->RestoreFolder = RestoreFolder;
    return thread;
}

TXCustomQVThread* TXQVDiskImageRestoreFilesWorkCommand::CreateThread() {
    auto* thread =
        new TXQVRestoreFilesThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->RestoreFolder = RestoreFolder;
    // No path is handed over here, so the thread must not try to open a source; it gets only the
    // folder.
    thread->OpenSourceFirst = false;
    return thread;
}

TXCustomQVThread* TXQVDiskImageWorkCommand::CreateThread() {
    auto* thread =
        new TXQVDiskImageThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->DiskPath = DiskPath;
    thread->DiskSize = DiskSize;
    thread->ImageFileName = ImageFileName;
    return thread;
}

} // namespace XQV
