/*
 * Starts deep scans of a volume or an image file: Execute does the common steps, and each
 * CreateThread supplies a configured thread for the gear to start.
 */
#include "recovery/work/work_commands.h"

#include "recovery/scan/deep_scan_thread.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXQVWorkCommand)
X_DEFINE_CLASS(TXQVDiskWorkCommand)
X_DEFINE_CLASS(TXQVDiskImageWorkCommandBase)
X_DEFINE_CLASS(TXQVDiskDeepScanWorkCommand)
X_DEFINE_CLASS(TXQVDiskImageDeepScanWorkCommand)

void TXQVWorkCommand::Execute() {
    if (!Gear || Gear->Thread())
        return;
    // Must come before the start, because foundFile consults the wanted types on the scan's
    // thread.
    Gear->Data()->SetWantedTypes(Gear->WantedList);
    if (TXCustomQVThread* thread = CreateThread())
        Gear->StartThread(thread);
}

TXCustomQVThread* TXQVDiskDeepScanWorkCommand::CreateThread() {
    auto* thread = new TXQVDeepScanThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->DiskPath = DiskPath;
    thread->DiskSize = DiskSize;
    // Without a path the thread skips the opening and scans the source the data already holds.
    thread->OpenSourceFirst = !DiskPath.isEmpty();
    return thread;
}

TXCustomQVThread* TXQVDiskImageDeepScanWorkCommand::CreateThread() {
    auto* thread = new TXQVDeepScanThread(XCore::Ref<XCore::IXWorker>(Gear->Worker()), Gear->Data());
    thread->ImagePath = ImagePath;
    thread->OpenSourceFirst = !ImagePath.isEmpty();
    return thread;
}

} // namespace XQV
