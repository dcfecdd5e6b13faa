/*
 * Runs the recovery engine from construction to teardown and turns action requests into work
 * commands. An action notified at the view gear reaches actionNotified, then ActionRequested, and
 * a subclass may pass it to RunAction, which picks the command for its source and hands it to the
 * worker gear. The remaining methods answer the running work's questions from the data gear, the
 * view gear and the host's hooks. Assemble must follow construction, since the gears subscribe to
 * each other only then.
 */
#include "recovery/engine/qv_engine.h"

#include "core/app/core_app.h"
#include "core/errors/exception_report.h"
#include "core/errors/thread_errors.h"
#include "host/application.h"
#include "recovery/commands/work_commands.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/view_gear.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_message.h"
#include "recovery/work/worker_gear.h"

namespace XQV {

using namespace XCore;

X_DEFINE_CLASS(TXQVEngine)

namespace {

// The button tag that TXQVSlowDeviceBox returns for Yes.
constexpr int kAnswerYes = 6;

} // namespace

void TXQVEngine::Initialize() {
    TXEngine::Initialize();
    // A device that is gone (11) or an operation ended on request (1) unwinds the work at
    // once. The platform's critical-error boxes, which the engine would switch off here,
    // do not exist on Linux.
    previousPolicy_ = GetThreadErrorPolicy();
    SetThreadErrorPolicy(TXErrorPolicy::Of({xecTerminated, xecDeviceNotReady}));
    // Only the default: a host can assign its own function once the engine is constructed.
    QuitApplication = [] {
        if (TXKWCoreApp* app = KWCoreApp())
            app->Terminate();
        host::EndEventLoops(0);
    };
    dataGear_ = CreateDataGear();
    viewGear_ = CreateViewGear();
    // The view gear must exist before this subscription, and every action request enters the
    // engine through it.
    viewGear_->AddObserver(TXQVAction::StaticClass(),
                           TXNotifyEvent(this, &TXQVEngine::actionNotified));
    workerGear_ = CreateWorkerGear();
}

void TXQVEngine::DestroyParts() {
    TXGear* const gears[] = {workerGear_, dataGear_, viewGear_};
    for (TXGear* gear : gears) {
        if (!gear)
            continue;
        // Links are cut in every direction before any gear is freed: gear to engine, engine to
        // gear, and gear to gear. Otherwise a notification sent while one gear is being freed
        // could call into another that is already gone.
        RemoveObserversOf(gear);
        gear->RemoveObserversOf(this);
        for (TXGear* other : gears)
            if (other && other != gear)
                other->RemoveObserversOf(gear);
    }
    try {
        freeGears();
    } catch (...) {
        // A gear that cannot be freed keeps the ones after it; the engine still goes.
        ReportException(std::current_exception());
    }
    // The policy belongs to the calling thread, so teardown has to run on the thread that ran
    // Initialize. It is put back even when freeing a gear failed.
    SetThreadErrorPolicy(previousPolicy_);
    TXEngine::DestroyParts();
}

void TXQVEngine::freeGears() {
    // The member is cleared before Free runs, so the accessors give nullptr during the teardown
    // and a throwing Free leaves no dangling pointer behind.
    if (TXGear* worker = std::exchange(workerGear_, nullptr))
        worker->Free();
    if (TXQVDataGear* data = std::exchange(dataGear_, nullptr))
        data->Free();
    if (TXQVViewGear* view = std::exchange(viewGear_, nullptr))
        view->Free();
}

void TXQVEngine::Assemble() {
    // The data gear subscribes to this aspect in its Initialize, so all three gears are in place
    // when it looks for its partners.
    NotifyObservers(Ref<IXNotification>(CreateNotification(Construct<TXAssembleAspect>(), this)));
}

void TXQVEngine::actionNotified(IXNotification* n) {
    if (auto* action = AspectOf<TXQVAction>(n))
        ActionRequested(action);
}

void TXQVEngine::RunAction(TXQVAction* action) {
    // An action of any other class matches no branch and starts nothing.
    if (dynamic_cast<TXQVActionImageFile*>(action))
        StartDiskImage();
    else if (auto* scan = dynamic_cast<TXQVActionDeepScan*>(action))
        StartDeepScan(scan->Source);
    else if (auto* restore = dynamic_cast<TXQVActionRestoreFiles*>(action))
        StartRestore(restore->Source, restore->Folder);
}

void TXQVEngine::StartDiskImage() {
    auto* worker = dynamic_cast<TXQVWorkerGear*>(workerGear_);
    if (!worker)
        return;
    // Source and target come from the data gear, not from the request. The size stands before the
    // path here, the reverse of the disk scan and restore commands.
    worker->ExecuteCommand(Ref<IXCommand>(Construct<TXQVDiskImageWorkCommand>(
        worker, dataGear_->GetDiskSize(), dataGear_->GetDiskName(), dataGear_->ImagePath)));
}

void TXQVEngine::StartDeepScan(const TXQVSource& source) {
    auto* worker = dynamic_cast<TXQVWorkerGear*>(workerGear_);
    if (!worker)
        return;
    if (source.Kind == TXQVSourceKind::ImageFile)
        worker->ExecuteCommand(
            Ref<IXCommand>(Construct<TXQVDiskImageDeepScanWorkCommand>(worker, source.Path)));
    else
        worker->ExecuteCommand(Ref<IXCommand>(
            Construct<TXQVDiskDeepScanWorkCommand>(worker, source.Path, source.Size)));
}

void TXQVEngine::StartRestore(const TXQVSource& source, const QString& folder) {
    auto* worker = dynamic_cast<TXQVWorkerGear*>(workerGear_);
    if (!worker)
        return;
    // An image file's restore reads the file that its scan left open.
    if (source.Kind == TXQVSourceKind::ImageFile)
        worker->ExecuteCommand(
            Ref<IXCommand>(Construct<TXQVDiskImageRestoreFilesWorkCommand>(worker, folder)));
    else
        worker->ExecuteCommand(Ref<IXCommand>(
            Construct<TXQVDiskRestoreFilesWorkCommand>(worker, source.Path, source.Size, folder)));
}

IXObservable* TXQVEngine::GetCancelSource() {
    // Cancel requests are looked for at the view gear, the same gear that notifies the actions.
    return viewGear_;
}

TXQVFileCollection* TXQVEngine::GetFoundFiles() {
    return dataGear_ ? dataGear_->FoundFiles() : nullptr;
}

QStringList TXQVEngine::GetWantedFileTypes() {
    return dataGear_ ? dataGear_->GetWantedFileTypes() : QStringList();
}

bool TXQVEngine::AskSlowDevice() {
    // An unasked question counts as No, as does every answer other than 6.
    if (!SlowDeviceQuestion || !SlowDeviceBox)
        return false;
    return SlowDeviceBox(*SlowDeviceQuestion, SlowDeviceButtons) == kAnswerYes;
}

void TXQVEngine::EndApplication() {
    if (QuitApplication)
        QuitApplication();
}

} // namespace XQV
