#include "wizard/view/kvt_view_gear.h"

#include "appframe/forms/custom_frame.h"
#include "core/app/code_trek.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/files/file_item.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_gear.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/flow/kvt_page_states.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/custom_qv_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/finish_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/pages/images_frame.h"
#include "wizard/pages/welcome_frame.h"
#include "wizard/window/kvt_dialog.h"

#include <QGuiApplication>

namespace XQV {

X_DEFINE_CLASS(TXKVTViewGear)

using namespace XCore;

namespace {

// The sizes of the type icons of the found-files list, at 96 dots per inch.
constexpr QSize kSmallTypeIcon(22, 16);
constexpr QSize kLargeTypeIcon(72, 72);

template <typename T> T* MakeFrame(IXEngine* engine) {
    return host::Construct<T>(nullptr, engine);
}

// Tells the user why the scan failed.
void TellScanFailure(const TXErrorData& error) {
    host::Owned<TXQVWorkFailedCommand> command(host::Construct<TXQVWorkFailedCommand>());
    command->Error = error;
    command->Execute();
}

// Tells the user why the restore failed, and how many of the checked files it wrote.
void TellRestoreFailure(const TXErrorData& error, TXQVEngine* engine) {
    host::Owned<TXQVWorkFailedCommand> command(host::Construct<TXQVWorkFailedCommand>());
    command->Error = error;
    TXQVDataGear* data = engine->DataGear();
    command->Folder = data->RestoreFolder;
    command->Checked = data->FoundFiles()->CheckedCount();
    auto* worker = dynamic_cast<TXQVWorkerGear*>(engine->WorkerGear());
    command->Restored = worker && worker->Data() ? worker->Data()->RestoredFiles.load() : 0;
    command->Execute();
}

void Trace(const QString& line) {
    if (CodeTrekSwitch().load() && CodeTrek())
        CodeTrek()->Add(line);
}

} // namespace

TXKVTFrm* TXKVTViewGear::MainWindow() const {
    return mainDialog_ ? mainDialog_->TypedForm() : nullptr;
}

void TXKVTViewGear::Assemble(IXNotification* notification) {
    TXQVVCLViewGear::Assemble(notification);
    // The small icons in the screen's own pixels: the list shows them at their size on a
    // screen that scales it, where icons of fewer pixels would be blown up.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    const QSize smallPixels = (QSizeF(kSmallTypeIcon) * ratio).toSize();
    BuildSmallTypeImages(smallPixels.width(), smallPixels.height());
    BuildLargeTypeImages(kLargeTypeIcon.width(), kLargeTypeIcon.height());
    pageGear_ = host::Construct<TXKVTWizardPageGear>(Engine());
    makeWindow();
    wire();
    frames_ = CreateFrames();
    for (XLoom::TXCustomFrame* frame :
         {frames_.Welcome, frames_.Action, frames_.Disk, frames_.ImageFile, frames_.FileTypes,
          frames_.Images, frames_.Restoring, frames_.Finish})
        frameWidgets_.emplace_back(frame);
    addStates();
    pageGear_->First();
    // Every page fills itself from the data once.
    pageGear_->NotifyObservers(
        CreateNotification(host::Construct<XLoom::TXDialogInitDataAspect>(), this));
    // From here on, coming back to the welcome page ends a road.
    Keep(pageGear_, XLoom::TXWizardPageChangedAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::pageShown));
}

void TXKVTViewGear::pageShown(IXNotification* notification) {
    auto* shown = AspectOf<XLoom::TXWizardPageIDChangedAspect<TXKVTPageID>>(notification);
    if (shown && shown->PageID == wpWelcome)
        forgetRoad();
}

void TXKVTViewGear::forgetRoad() {
    // The list's items point at the found files: it lets go of them before they go, as it
    // does when a scan starts.
    if (auto* images = dynamic_cast<TXQVImagesFrm*>(frames_.Images))
        images->InitData(
            CreateNotification(host::Construct<XLoom::TXDialogInitDataAspect>(), this).get());
    if (auto* engine = dynamic_cast<TXQVEngine*>(Engine()))
        engine->DataGear()->ForgetRoad();
}

void TXKVTViewGear::makeWindow() {
    auto* engine = dynamic_cast<TXQVEngine*>(Engine());
    mainDialog_ = host::Construct<TXKVTDialog>(nullptr, engine);
    // The window is made at once and kept for the life of the program.
    mainDialog_->SetLazyForm(false);
    TXKVTFrm* window = MainWindow();
    window->ApplySkinPictures();
    pageGear_->Dock = window;
}

void TXKVTViewGear::wire() {
    TXKVTFrm* window = MainWindow();
    XLoom::TXWizardPageGear<TXKVTPageID>* gear = pageGear_;
    IXObservable* windowEvents = window->GetObservable();
    // Actions of the window reach the engine's gears; its cancel comes through the page
    // gear, which sends one also when the window closes, so the work hears it once.
    Keep(windowEvents, TXActionAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::relayAction));
    window->BindPageGear(pageGear_);
    Keep(this, TXProgressAspect::StaticClass(), TXNotifyEvent(this, &TXKVTViewGear::progress));
    Keep(windowEvents, TXRequestActionAspect::StaticClass(),
         TXNotifyEvent(gear, &XLoom::TXWizardPageGear<TXKVTPageID>::RequestAction));
    Keep(windowEvents, TXActionAspect::StaticClass(),
         TXNotifyEvent(gear, &XLoom::TXWizardPageGear<TXKVTPageID>::Relay));
    Keep(windowEvents, TXActionNextAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::next));
    Keep(windowEvents, TXActionPreviousAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::back));
    Keep(pageGear_, TXActionCancelAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::relay));
    Keep(this, TXOperationThreadTerminatedAspect::StaticClass(),
         TXNotifyEvent(this, &TXKVTViewGear::PageGearThreadTerminated));
    Keep(this, TXQVAddFileAspect::StaticClass(),
         TXNotifyEvent(gear, &XLoom::TXWizardPageGear<TXKVTPageID>::Relay));
}

TXKVTPageFrames TXKVTViewGear::CreateFrames() {
    IXEngine* engine = Engine();
    TXKVTPageFrames frames;
    frames.Welcome = MakeFrame<TXQVWelcomeFrm>(engine);
    frames.Action = MakeFrame<TXQVActionFrm>(engine);
    frames.Disk = MakeFrame<TXQVDiskFrm>(engine);
    auto* imageFile = MakeFrame<TXQVImageFileFrm>(engine);
    // The copy's log lines come from the work, through this gear.
    for (const host::MetaClass* aspect :
         {&TXLogClearAspect::StaticClass(), &TXLogStringAspect::StaticClass()})
        Keep(this, *aspect, TXNotifyEvent(imageFile, &TXQVImageFileFrm::LogNotification));
    frames.ImageFile = imageFile;
    frames.FileTypes = MakeFrame<TXQVFileTypesFrm>(engine);
    // One list serves the scan and the found files: it groups by kind while files come in,
    // and hears of them, and of checks set elsewhere, through this gear.
    auto* images = MakeFrame<TXQVImagesFrm>(engine);
    images->SetScanningMode(true);
    Keep(this, TXQVAddFileAspect::StaticClass(), TXNotifyEvent(images, &TXQVImagesFrm::FileAdded));
    Keep(this, TXQVRefreshSelectedFilesAspect::StaticClass(),
         TXNotifyEvent(images, &TXQVImagesFrm::RefreshChecks));
    frames.Images = images;
    // The restoring page shows nothing but the header's progress.
    frames.Restoring = MakeFrame<TXCustomQVFrame>(engine);
    frames.Finish = MakeFrame<TXQVFinishFrm>(engine);
    return frames;
}

void TXKVTViewGear::addStates() {
    IXEngine* engine = Engine();
    const auto add = [&](TXKVTWizardPageState* state) {
        state->Window = MainWindow();
        pageGear_->AddState(state);
        // The engine hears the pages' requests, the data gear their disk.
        keepers_.push_back(state->AddKeptObserverForAll(TXNotifyEvent(this, &TXKVTViewGear::relay),
                                                        TXObservableGoneEvent()));
    };
    add(host::Construct<TXKVTWelcomeWizardPageState>(engine, frames_.Welcome));
    add(host::Construct<TXKVTActionWizardPageState>(engine, frames_.Action));
    add(host::Construct<TXKVTDiskWizardPageState>(engine, frames_.Disk));
    add(host::Construct<TXKVTImageFileDiskWizardPageState>(engine, frames_.Disk));
    add(host::Construct<TXKVTImageFileWizardPageState>(engine, frames_.ImageFile));
    add(host::Construct<TXKVTImageFileFinishWizardPageState>(engine, frames_.ImageFile));
    add(host::Construct<TXKVTFileTypesWizardPageState>(engine, frames_.FileTypes));
    add(host::Construct<TXKVTScanningWizardPageState>(engine, frames_.Images));
    add(host::Construct<TXKVTImagesWizardPageState>(engine, frames_.Images));
    add(host::Construct<TXKVTRestoringWizardPageState>(engine, frames_.Restoring));
    add(host::Construct<TXKVTFinishWizardPageState>(engine, frames_.Finish));
}

void TXKVTViewGear::Keep(IXObservable* observable, const host::MetaClass& aspect,
                         TXNotifyEvent callback) {
    keepers_.push_back(observable->AddKeptObserver(aspect, callback, TXObservableGoneEvent()));
}

void TXKVTViewGear::relay(IXNotification* notification) {
    NotifyObservers(Ref<IXNotification>(notification));
}

void TXKVTViewGear::relayAction(IXNotification* notification) {
    if (!AspectOf<TXActionCancelAspect>(notification))
        relay(notification);
}

void TXKVTViewGear::next(IXNotification*) {
    if (pageGear_)
        pageGear_->Next();
}

void TXKVTViewGear::back(IXNotification*) {
    if (pageGear_)
        pageGear_->Back();
}

void TXKVTViewGear::progress(IXNotification* notification) {
    if (TXKVTFrm* window = MainWindow())
        window->ProgressChanged(notification);
}

void TXKVTViewGear::PageGearThreadTerminated(IXNotification* notification) {
    auto* end = AspectOf<TXOperationThreadTerminatedAspect>(notification);
    if (!end || !pageGear_)
        return;
    const int code = end->Error.Code;
    if (end->Text == QLatin1String("Scan") || end->Text == QLatin1String("DeepScan")) {
        Trace(QStringLiteral("Scan finished: ") + end->Error.ToText());
        // 0 done, 1 stopped by the user: the files found so far are shown.
        if (code > 1) {
            TellScanFailure(end->Error);
            pageGear_->GoToPage(wpDisk);
        } else {
            pageGear_->Next();
        }
    } else if (end->Text == QLatin1String("Restore")) {
        Trace(QStringLiteral("Restore finished: ") + end->Error.ToText());
        if (code > 1) {
            if (auto* engine = dynamic_cast<TXQVEngine*>(Engine()))
                TellRestoreFailure(end->Error, engine);
            pageGear_->GoToPage(wpImages);
        } else {
            pageGear_->Next();
        }
    } else if (end->Text == QLatin1String("ImageFile")) {
        Trace(QStringLiteral("Image file finished: ") + end->Error.ToText());
        pageGear_->Next();
    }
}

void TXKVTViewGear::ReleaseWizard() {
    keepers_.clear();
    if (TXKVTWizardPageGear* gear = std::exchange(pageGear_, nullptr))
        gear->Free();
    for (QPointer<QObject>& widget : frameWidgets_)
        if (auto* frame = dynamic_cast<XLoom::TXCustomFrame*>(widget.data()))
            frame->Free();
    frameWidgets_.clear();
    frames_ = {};
    if (TXKVTDialog* dialog = std::exchange(mainDialog_, nullptr)) {
        // The window goes now, not once the event loop turns: it is bound to the engine.
        if (TXKVTFrm* window = dialog->TypedForm())
            window->Free();
        dialog->Free();
    }
}

void TXKVTViewGear::DestroyParts() {
    ReleaseWizard();
    TXQVVCLViewGear::DestroyParts();
}

} // namespace XQV
