/*
 * Runs the recovery wizard's roads page by page: entering a page sets its header and buttons, then
 * a work page sends the request that starts its job. GetNextPage answers Next with a page id, or
 * with wpNone to keep the wizard where it is, and CanClose answers Cancel. What the user chose and
 * how the work ended pass from page to page through the engine's data gear, so a later page relies
 * on what an earlier one wrote there. The pages use Data() directly, so they need a state made on
 * a TXQVEngine whose data gear exists.
 */
#include "wizard/flow/kvt_page_states.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/command_frame.h"
#include "appframe/dialogs/dialog_data.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/richedit/rich_edit_ole.h"
#include "core/messaging/notification.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/files/file_item.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_message.h"
#include "recovery/view/image_file_commands.h"
#include "recovery/view/restore_folder_commands.h"
#include "recovery/view/view_hooks.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_gear.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/flow/page_data_aspects.h"
#include "wizard/flow/wizard_notifications.h"

namespace XQV {

// Every class the header declares with X_OBJECT has its line in this list; a new page state needs
// one too.
X_DEFINE_CLASS(TXKVTWizardPageState)
X_DEFINE_CLASS(TXKVTWelcomeWizardPageState)
X_DEFINE_CLASS(TXKVTActionWizardPageState)
X_DEFINE_CLASS(TXKVTCustomDiskWizardPageState)
X_DEFINE_CLASS(TXKVTDiskWizardPageState)
X_DEFINE_CLASS(TXKVTImageFileDiskWizardPageState)
X_DEFINE_CLASS(TXKVTImageFileWizardPageState)
X_DEFINE_CLASS(TXKVTImageFileFinishWizardPageState)
X_DEFINE_CLASS(TXKVTFileTypesWizardPageState)
X_DEFINE_CLASS(TXKVTScanningWizardPageState)
X_DEFINE_CLASS(TXKVTImagesWizardPageState)
X_DEFINE_CLASS(TXKVTRestoringWizardPageState)
X_DEFINE_CLASS(TXKVTFinishWizardPageState)

using namespace XLoom;
using XCore::IXNotification;

namespace {

// The answers of the Stop/Continue and Back/Exit rows.
constexpr int kAnswerStop = 6;
constexpr int kAnswerContinue = 7;
constexpr int kAnswerBack = 1;
constexpr int kAnswerExit = 2;

const QString kNothingChecked = QStringLiteral("Please select at least one file to restore!");

QString WithDots(uint32_t id) {
    return LgText(id) + QStringLiteral("...");
}

QString WithMark(uint32_t id) {
    return LgText(id) + QStringLiteral("!");
}

// The command, run at once; freed with the scope.
template <typename T> host::Owned<T> Make() {
    return host::Owned<T>(host::Construct<T>());
}

} // namespace

QString WelcomeHeader(const QString& title, const QString& version) {
    // "5.1.3" gives "5.1", while "5.0.2" gives "5". Only a second part that is exactly "0" is
    // dropped, so "5.10" stays whole. value(0) yields an empty string instead of failing when
    // there is no such part.
    const QStringList parts = version.split(QLatin1Char('.'));
    QString shortVersion = parts.value(0);
    if (parts.size() > 1 && parts[1] != QLatin1String("0"))
        shortVersion += QLatin1Char('.') + parts[1];
    return title + QLatin1Char(' ') + shortVersion;
}

// What the pages share

TXKVTWizardPageState::TXKVTWizardPageState(XCore::IXEngine* engine, IXControl* control,
                                           TXKVTPageID page, TXKVTPageID prev, TXKVTPageID next)
    : TXQVWizardPageState<TXKVTPageID>(engine, control) {
    // These are members of a base class, so they are set in the body and not in the initializer
    // list. They are starting values: the action page rewrites NextPage with each choice, the file
    // types page rewrites PrevPage on entry, and the welcome and disk pages work out their targets
    // from the mode.
    PageID = page;
    PrevPage = prev;
    NextPage = next;
}

TXQVDataGear* TXKVTWizardPageState::Data() const {
    return RecoveryEngine() ? RecoveryEngine()->DataGear() : nullptr;
}

// The cast also gives nullptr when the engine's worker gear is of another class, so callers test
// the result before using it.
TXQVWorkerGear* TXKVTWizardPageState::Worker() const {
    return RecoveryEngine() ? dynamic_cast<TXQVWorkerGear*>(RecoveryEngine()->WorkerGear())
                            : nullptr;
}

void TXKVTWizardPageState::HideMode() {
    // The last argument is the visibility: the welcome page passes true for the same control.
    SetControl(QStringLiteral("Mode"), QString(), true, false);
}

void TXKVTWizardPageState::NormalWindow() {
    if (Window)
        Window->ShowNormalWindow();
}

// ShowNext is called here, so a page that wants another caption on Next has to call ShowNextText
// after this, as the disk pages do in typical mode.
void TXKVTWizardPageState::ShowSourcePage(uint32_t header) {
    SetHeader(LgText(header), false);
    HideMode();
    ShowPrevious();
    ShowNext();
    ShowCancel();
}

void TXKVTWizardPageState::ShowWorkPage(uint32_t header, const QString& cancelCaption) {
    SetHeader(WithDots(header), true);
    HideMode();
    HidePrevious();
    HideNext();
    ShowCancelText(cancelCaption);
}

void TXKVTWizardPageState::ShowEndPage(uint32_t header) {
    SetHeader(WithMark(header), false);
    HideMode();
    HidePrevious();
    HideNext();
    ShowCancelText(LgText(ftDoneButton));
}

// Only the Stop answer counts as a yes; whatever else the box returns lets the work go on.
bool TXKVTWizardPageState::AskStop(uint32_t question) {
    return MessageBoxHook(LgText(question), QString(), kIconQuestion, kAnswerContinue,
                          &MakeCommandFrame<TXCmdStopContinue>) == kAnswerStop;
}

void TXKVTWizardPageState::Warn(const QString& text) {
    MessageBoxHook(text, QString(), kIconWarning, 1, &MakeCommandFrame<TXCmdOK>);
}

// Welcome

TXKVTWelcomeWizardPageState::TXKVTWelcomeWizardPageState(XCore::IXEngine* engine,
                                                         IXControl* control)
    : TXKVTWizardPageState(engine, control, wpWelcome, wpNone, wpAction) {}

void TXKVTWelcomeWizardPageState::Enter(TXKVTPageID) {
    SetHeader(WelcomeHeader(ApplicationTitle(), GetAppVersionText()), false);
    HidePrevious();
    ShowNextText(LgText(ftStartButton), true);
    ShowCancelText(LgText(kTextExit));
    SetControl(QStringLiteral("Mode"), QString(), true, true);
}

// Typical mode skips the action page, where the source kind is otherwise picked. It is therefore
// set here, replacing one left by an earlier advanced run, such as an image file.
TXKVTPageID TXKVTWelcomeWizardPageState::GetNextPage() {
    if (Data()->Mode == qvModeAdvanced)
        return wpAction;
    Data()->SourceKind = qvSourceDisk;
    return wpDisk;
}

// The page to go to is left as the caller passed it, since the window is being closed.
bool TXKVTWelcomeWizardPageState::CanClose(TXKVTPageID&) {
    if (Window)
        Window->CloseWindow();
    return true;
}

// Action

TXKVTActionWizardPageState::TXKVTActionWizardPageState(XCore::IXEngine* engine, IXControl* control)
    : TXKVTWizardPageState(engine, control, wpAction, wpWelcome, wpDisk) {}

void TXKVTActionWizardPageState::Enter(TXKVTPageID) {
    ShowSourcePage(ftActionHeader);
    NormalWindow();
    // The user can come back here after a scan; the worker's source is closed before another one
    // is chosen.
    if (TXQVWorkerGear* worker = Worker())
        worker->CloseSource();
}

// The file dialog starts from the path of the last visit. The data gear gets the new path only
// after the command's Flag reports a choice, so backing out of the dialog keeps the old path and
// the page. An exception from either command also ends in wpNone.
TXKVTPageID TXKVTActionWizardPageState::GetNextPage() {
    try {
        if (SelectedAction == qvSourceMakeImage || SelectedAction == qvSourceImageFile) {
            QString fileName = Data()->ImagePath;
            bool chosen = false;
            if (SelectedAction == qvSourceMakeImage) {
                auto command = Make<TXQVSaveImageFileCommand>();
                command->FileName = fileName;
                command->Execute();
                chosen = command->Flag;
                fileName = command->FileName;
            } else {
                auto command = Make<TXQVOpenImageFileCommand>();
                command->FileName = fileName;
                command->Execute();
                chosen = command->Flag;
                fileName = command->FileName;
            }
            if (!chosen)
                return wpNone;
            Data()->ImagePath = fileName;
        }
        // Notify keeps NextPage in step with the action. Before any choice is announced, the
        // constructor's wpDisk fits SelectedAction's initial 0, restoring from a disk.
        return NextPage;
    } catch (...) {
        return wpNone;
    }
}

bool TXKVTActionWizardPageState::CanClose(TXKVTPageID& goToPage) {
    goToPage = wpWelcome;
    return true;
}

void TXKVTActionWizardPageState::Notify(IXNotification* notification) {
    if (auto* selected = XCore::AspectOf<TXQVSelectedActionAspect>(notification)) {
        SelectedAction = selected->Action;
        Data()->SourceKind = selected->Action;
        // Making an image leads to the disk to copy, and scanning an image goes straight to the
        // file types because no disk is needed. Any other action leads to the disk page.
        NextPage = selected->Action == qvSourceMakeImage   ? wpImageFileDisk
                   : selected->Action == qvSourceImageFile ? wpFileTypes
                                                           : wpDisk;
    }
    // The base class hears every notification, including those already handled above.
    TXKVTWizardPageState::Notify(notification);
}

// Disks

void TXKVTCustomDiskWizardPageState::Enter(TXKVTPageID) {
    ShowSourcePage(ftDiskHeader);
    NormalWindow();
    if (TXQVWorkerGear* worker = Worker())
        worker->CloseSource();
    // This must follow ShowSourcePage, which gives Next its usual caption. In typical mode Next on
    // the disk page starts the scan at once, hence Start.
    if (Data()->Mode == qvModeTypical)
        ShowNextText(LgText(ftStartButton), true);
}

bool TXKVTCustomDiskWizardPageState::CanClose(TXKVTPageID& goToPage) {
    goToPage = wpWelcome;
    return true;
}

void TXKVTCustomDiskWizardPageState::Notify(IXNotification* notification) {
    // The flag follows the latest disk announced, so choosing a ready disk clears it again; other
    // notifications leave it alone.
    if (auto* disk = XCore::AspectOf<TXDiskAspect>(notification))
        DiskFlag = disk->NotReady ? 1 : 0;
    TXKVTWizardPageState::Notify(notification);
}

TXKVTDiskWizardPageState::TXKVTDiskWizardPageState(XCore::IXEngine* engine, IXControl* control)
    : TXKVTCustomDiskWizardPageState(engine, control, wpDisk, wpAction, wpFileTypes) {}

void TXKVTDiskWizardPageState::Enter(TXKVTPageID previous) {
    // The shared entry runs first and closes the worker's source; only then is the source kind set
    // back to a disk.
    TXKVTCustomDiskWizardPageState::Enter(previous);
    Data()->SourceKind = qvSourceDisk;
}

TXKVTPageID TXKVTDiskWizardPageState::GetNextPage() {
    return Data()->Mode == qvModeTypical ? wpScanning : wpFileTypes;
}

TXKVTPageID TXKVTDiskWizardPageState::GetPrevPage() {
    return Data()->Mode == qvModeTypical ? wpWelcome : wpAction;
}

TXKVTImageFileDiskWizardPageState::TXKVTImageFileDiskWizardPageState(XCore::IXEngine* engine,
                                                                     IXControl* control)
    : TXKVTCustomDiskWizardPageState(engine, control, wpImageFileDisk, wpAction, wpImageFile) {}

// Two checks come before the copy: the disk must be ready, and the image file must not lie on it.
// Either refusal warns and stays, so the user can pick another disk.
TXKVTPageID TXKVTImageFileDiskWizardPageState::GetNextPage() {
    if (DiskFlag) {
        Warn(LgText(ftDiskNotReady));
        return wpNone;
    }
    // The copy would overwrite the very clusters it is meant to save.
    const QString disk = Data()->GetDiskName();
    // An empty text means no objection. Without a disk name there is no place to compare, so the
    // text stays empty.
    const QString refusal =
        disk.isEmpty()
            ? QString()
            : SourceRefusalText(ViewHooks().SourcePlace(Data()->ImagePath, disk), TXQVTarget::File);
    if (!refusal.isEmpty()) {
        Warn(refusal);
        return wpNone;
    }
    return NextPage;
}

// Making an image file

TXKVTImageFileWizardPageState::TXKVTImageFileWizardPageState(XCore::IXEngine* engine,
                                                             IXControl* control)
    : TXKVTWizardPageState(engine, control, wpImageFile, wpNone, wpImageFileFinish) {}

void TXKVTImageFileWizardPageState::Enter(TXKVTPageID) {
    ShowWorkPage(ftReadingHeader, LgText(kTextStop));
    // The log is emptied before AfterEnter requests the copy, so it holds the lines of this run
    // only.
    NotifyObservers(NotifyLogClear());
}

void TXKVTImageFileWizardPageState::AfterEnter() {
    NotifyObservers(NotifyActionImageFile());
}

void TXKVTImageFileWizardPageState::InitPageData(IXNotification*) {
    NotifyObservers(NotifyPageDataSave(false));
}

bool TXKVTImageFileWizardPageState::CanClose(TXKVTPageID&) {
    return AskStop(ftStopWorkQuestion);
}

TXKVTImageFileFinishWizardPageState::TXKVTImageFileFinishWizardPageState(XCore::IXEngine* engine,
                                                                         IXControl* control)
    : TXKVTWizardPageState(engine, control, wpImageFileFinish, wpNone, wpNone) {}

void TXKVTImageFileFinishWizardPageState::Enter(TXKVTPageID) {
    // Code 0 is a finished copy and 1 a stopped one; any other value, say 5, shows the failed
    // header.
    const int code = Data()->ImageFileError.Code;
    ShowEndPage(code == 0   ? ftImageDoneHeader
                : code == 1 ? ftImageStoppedHeader
                            : ftImageFailedHeader);
}

void TXKVTImageFileFinishWizardPageState::InitPageData(IXNotification*) {
    NotifyObservers(NotifyPageDataSave(true));
}

bool TXKVTImageFileFinishWizardPageState::CanClose(TXKVTPageID& goToPage) {
    goToPage = wpWelcome;
    return true;
}

// File types

TXKVTFileTypesWizardPageState::TXKVTFileTypesWizardPageState(XCore::IXEngine* engine,
                                                             IXControl* control)
    : TXKVTWizardPageState(engine, control, wpFileTypes, wpNone, wpScanning) {}

void TXKVTFileTypesWizardPageState::Enter(TXKVTPageID previous) {
    // Two roads lead here: from the disk page Back returns to wpDisk, and from the action page,
    // with an image file chosen, to wpAction. That is why the constructor leaves wpNone.
    PrevPage = previous;
    SetHeader(LgText(ftFileTypesHeader), false);
    HideMode();
    ShowPrevious();
    ShowNextText(LgText(ftStartButton), true);
    ShowCancelText(LgText(kTextCancel));
}

bool TXKVTFileTypesWizardPageState::CanClose(TXKVTPageID& goToPage) {
    goToPage = wpWelcome;
    return true;
}

// Scanning

TXKVTScanningWizardPageState::TXKVTScanningWizardPageState(XCore::IXEngine* engine,
                                                           IXControl* control)
    : TXKVTWizardPageState(engine, control, wpScanning, wpNone, wpImages) {}

void TXKVTScanningWizardPageState::Enter(TXKVTPageID) {
    ShowWorkPage(ftReadingHeader, LgText(kTextStop));
    // Goes out on entry, ahead of the scan request in AfterEnter, so no file of the new scan can
    // be lost to the clearing.
    NotifyObservers(NotifyDialogInitData());
}

void TXKVTScanningWizardPageState::AfterEnter() {
    if (Window)
        Window->ShowMaximizedWindow();
    // Deliver takes over the aspect, so it is not freed here. The source is read at this moment;
    // the earlier pages must have settled it.
    Deliver(host::Construct<TXQVActionDeepScan>(Data()->ChosenSource()));
}

void TXKVTScanningWizardPageState::InitPageData(IXNotification*) {
    NotifyObservers(NotifyPageDataPreview(false));
}

bool TXKVTScanningWizardPageState::CanClose(TXKVTPageID&) {
    return AskStop(ftStopScanQuestion);
}

bool TXKVTScanningWizardPageState::CanCloseWindow() {
    return AskStop(ftCloseScanQuestion);
}

// Found files

TXKVTImagesWizardPageState::TXKVTImagesWizardPageState(XCore::IXEngine* engine, IXControl* control)
    : TXKVTWizardPageState(engine, control, wpImages, wpAction, wpRestoring) {}

void TXKVTImagesWizardPageState::Enter(TXKVTPageID) {
    // Only code 0 counts as a completed scan; every other code shows the stopped header, with
    // whatever was found.
    SetHeader(LgText(Data()->ScanError.Code == 0 ? ftScanDoneHeader : ftScanStoppedHeader), false);
    HideMode();
    HidePrevious();
    ShowNextText(LgText(ftRestoreButton), true);
    ShowCancelText(LgText(kTextExit));
}

void TXKVTImagesWizardPageState::AfterEnter() {
    if (Data()->FoundFiles()->Count() > 0)
        return;
    if (const XCore::Ref<IXQVHook>& hook = RecoveryEngine()->NoFilesHook)
        hook->Execute();
    // The program itself asks for the step back, as this page hides the Back button. It leads to
    // wpAction, set in the constructor, in typical mode as well.
    Deliver(host::Construct<XCore::TXActionPreviousAspect>());
}

void TXKVTImagesWizardPageState::InitPageData(IXNotification*) {
    NotifyObservers(NotifyPageDataPreview(true));
}

// Each step can end the attempt with wpNone: nothing checked, no folder picked, or a folder that
// fails the check. RestoreFolder is written only after all of them pass, so a broken-off attempt
// leaves the earlier value.
TXKVTPageID TXKVTImagesWizardPageState::GetNextPage() {
    TXQVFileCollection* files = Data()->FoundFiles();
    if (!files->AnyChecked()) {
        Warn(kNothingChecked);
        return wpNone;
    }
    // The restore folder is checked against what is read: the disk, or the image file (a
    // folder beside it is fine, one inside a file system kept in it is not).
    const QString source = Data()->ChosenSource().Path;
    auto select = Make<TXQVSelectRestoreFolderCommand>();
    select->Source = source;
    select->Execute();
    if (select->Folder.isEmpty())
        return wpNone;
    auto check = Make<TXQVCheckDiskAndRestoreFolderCommand>();
    check->DiskPath = source;
    // Only the checked files count towards the room the folder's disk must offer.
    check->RequiredSize = files->CheckedSize();
    check->Folder = select->Folder;
    check->Execute();
    if (!check->Flag)
        return wpNone;
    // Checked and created: the restoring page hands it to the engine with its request.
    Data()->RestoreFolder = check->Folder;
    return wpRestoring;
}

bool TXKVTImagesWizardPageState::CanClose(TXKVTPageID&) {
    bool checked = false;
    const int answer =
        MessageBoxCheckHook(LgText(ftLeaveQuestion), QString(), LgText(ftLeaveCheck), kIconWarning,
                            kAnswerBack, kAnswerExit, &MakeCommandFrame<TXCmdBackExit>, checked);
    // Both are required: Exit with the box unticked keeps the page, and so does Back with it
    // ticked.
    if (answer != kAnswerExit || !checked)
        return false;
    // The hook is optional and has to run before EndApplication.
    if (const XCore::Ref<IXQVHook>& hook = RecoveryEngine()->ExitHook)
        hook->Execute();
    // The program ends here: the found files are not kept for another road.
    RecoveryEngine()->EndApplication();
    return true;
}

// Restoring

TXKVTRestoringWizardPageState::TXKVTRestoringWizardPageState(XCore::IXEngine* engine,
                                                             IXControl* control)
    : TXKVTWizardPageState(engine, control, wpRestoring, wpNone, wpFinish) {}

void TXKVTRestoringWizardPageState::Enter(TXKVTPageID) {
    ShowWorkPage(ftRestoringHeader, LgText(kTextCancel));
    // Undoes the maximized window that the scanning page set.
    NormalWindow();
}

void TXKVTRestoringWizardPageState::AfterEnter() {
    // The folder is the one the found-files page checked and stored just before it returned
    // wpRestoring.
    NotifyObservers(NotifyActionRestoreFiles(Data()->ChosenSource(), Data()->RestoreFolder));
}

bool TXKVTRestoringWizardPageState::CanClose(TXKVTPageID&) {
    return AskStop(ftStopWorkQuestion);
}

// Finish

TXKVTFinishWizardPageState::TXKVTFinishWizardPageState(XCore::IXEngine* engine, IXControl* control)
    : TXKVTWizardPageState(engine, control, wpFinish, wpNone, wpNone) {}

void TXKVTFinishWizardPageState::Enter(TXKVTPageID) {
    ShowEndPage(everyFileRestored() ? ftRestoredHeader : ftRestoreFailedHeader);
    NotifyObservers(NotifyDialogInitFolder(Data()->RestoreFolder));
}

bool TXKVTFinishWizardPageState::everyFileRestored() const {
    const int code = Data()->RestoreError.Code;
    if (code == XCore::xecNone)
        return true;
    // A stop lands between two files: one that came while the last checked file was being
    // written left every checked file written whole.
    const TXQVWorkerGear* worker = Worker();
    // With 10 files checked, a stop during the tenth leaves RestoredFiles at 10 and counts as
    // success; a stop during the ninth leaves 9 and shows the failed header. Without a worker or
    // its data the count is unknown, and the answer is false.
    return code == XCore::xecTerminated && worker && worker->Data() &&
           worker->Data()->RestoredFiles.load() == Data()->FoundFiles()->CheckedCount();
}

bool TXKVTFinishWizardPageState::CanClose(TXKVTPageID& goToPage) {
    goToPage = wpWelcome;
    return true;
}

} // namespace XQV
