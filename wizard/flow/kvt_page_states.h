#pragma once
// The eleven page states of the recovery wizard: what each page shows in the header and on
// the buttons, which page Next and Back lead to, which page starts work in the recovery
// engine, and what Cancel and closing the window do there. They hold no widget code: their
// frames hear them through the page data and notifications, the window through the page
// gear.
#include "wizard/flow/page_ids.h"
#include "wizard/flow/qv_page_state.h"
#include "wizard/flow/wizard_window.h"

namespace XQV {

class TXQVDataGear;
class TXQVWorkerGear;

// What the pages of the product share.
class TXKVTWizardPageState : public TXQVWizardPageState<TXKVTPageID> {
    X_OBJECT(TXKVTWizardPageState, XLoom::TXCustomWizardPageState)
public:
    // The main window, handed over by the view gear; nullptr before the wizard is assembled.
    IXKVTWizardWindow* Window = nullptr;

protected:
    TXKVTWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control, TXKVTPageID page,
                         TXKVTPageID prev, TXKVTPageID next);

    TXQVDataGear* Data() const;
    TXQVWorkerGear* Worker() const;

    // The mode box hides (only the welcome page shows it).
    void HideMode();
    // The main window in its normal state, 640 x 480 where it stands.
    void NormalWindow();
    // Header Text, the mode box hidden, Back, Next and Cancel with their own captions.
    void ShowSourcePage(uint32_t header);
    // Header Text followed by "..." over the progress bar, Back and Next hidden, Cancel with
    // Cancel's caption: a page of running work.
    void ShowWorkPage(uint32_t header, const QString& cancelCaption);
    // Header Text followed by "!", Back and Next hidden, Cancel with the caption Done: a page
    // that ends a road.
    void ShowEndPage(uint32_t header);
    // Delivers Aspect (taken over) to the state's subscribers.
    void Deliver(XCore::TXCustomAspect* aspect) { deliver(aspect); }
    // The Stop/Continue question: True when Stop was chosen.
    static bool AskStop(uint32_t question);
    // A message with an OK button and the warning icon.
    static void Warn(const QString& text);
};

class TXKVTWelcomeWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTWelcomeWizardPageState, TXKVTWizardPageState)
public:
    // Advanced mode leads to the action page; typical mode to the disk page, restoring from
    // a disk.
    TXKVTPageID GetNextPage() override;
    // Closes the program.
    bool CanClose(TXKVTPageID& goToPage) override;
    bool CanCloseNow() override { return true; }

protected:
    TXKVTWelcomeWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
};

class TXKVTActionWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTActionWizardPageState, TXKVTWizardPageState)
public:
    // 0 restore from a disk, 1 make an image file, 2 scan an image file.
    uint8_t SelectedAction = 0;

    // Making or scanning an image file first asks for the file; without one the wizard stays.
    TXKVTPageID GetNextPage() override;
    bool CanClose(TXKVTPageID& goToPage) override;
    bool CanCloseNow() override { return true; }
    // The chosen action sets the source kind and the next page.
    void Notify(XCore::IXNotification* notification) override;

protected:
    TXKVTActionWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
};

// The disk to restore from, and the disk to copy into an image file.
class TXKVTCustomDiskWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTCustomDiskWizardPageState, TXKVTWizardPageState)
public:
    // Set when the last disk the page announced could not be opened.
    uint8_t DiskFlag = 0;

    bool CanClose(TXKVTPageID& goToPage) override;
    bool CanCloseNow() override { return true; }
    void Notify(XCore::IXNotification* notification) override;

protected:
    using TXKVTWizardPageState::TXKVTWizardPageState;
    void Enter(TXKVTPageID previous) override;
};

class TXKVTDiskWizardPageState : public TXKVTCustomDiskWizardPageState {
    X_OBJECT(TXKVTDiskWizardPageState, TXKVTCustomDiskWizardPageState)
public:
    // Typical mode goes straight to the scan and back to the welcome page; advanced mode
    // through the file types, and back to the action page.
    TXKVTPageID GetNextPage() override;
    TXKVTPageID GetPrevPage() override;

protected:
    TXKVTDiskWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    // The disk chosen here is what is scanned, also when the page is reached after a failed
    // scan of an image file.
    void Enter(TXKVTPageID previous) override;
};

class TXKVTImageFileDiskWizardPageState : public TXKVTCustomDiskWizardPageState {
    X_OBJECT(TXKVTImageFileDiskWizardPageState, TXKVTCustomDiskWizardPageState)
public:
    // Refused for a disk that cannot be opened, and for an image file that would be written
    // onto the disk it copies.
    TXKVTPageID GetNextPage() override;

protected:
    TXKVTImageFileDiskWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
};

class TXKVTImageFileWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTImageFileWizardPageState, TXKVTWizardPageState)
public:
    // Asks whether to stop the copy.
    bool CanClose(TXKVTPageID& goToPage) override;

protected:
    TXKVTImageFileWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
    // Starts the copy.
    void AfterEnter() override;
    // The log may not be saved yet.
    void InitPageData(XCore::IXNotification* notification) override;
};

class TXKVTImageFileFinishWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTImageFileFinishWizardPageState, TXKVTWizardPageState)
public:
    bool CanClose(TXKVTPageID& goToPage) override;

protected:
    TXKVTImageFileFinishWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
    // The log may be saved now.
    void InitPageData(XCore::IXNotification* notification) override;
};

class TXKVTFileTypesWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTFileTypesWizardPageState, TXKVTWizardPageState)
public:
    bool CanClose(TXKVTPageID& goToPage) override;

protected:
    TXKVTFileTypesWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    // Back leads to the page the wizard came from.
    void Enter(TXKVTPageID previous) override;
};

class TXKVTScanningWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTScanningWizardPageState, TXKVTWizardPageState)
public:
    // Asks whether to stop the scan; the files found so far are shown then.
    bool CanClose(TXKVTPageID& goToPage) override;
    // Asks whether to stop the scan and end the program, which does not keep the files
    // found so far.
    bool CanCloseWindow() override;
    bool CanResize() override { return true; }

protected:
    TXKVTScanningWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    // The page empties its list for the new scan.
    void Enter(TXKVTPageID previous) override;
    // The window is maximized, then the scan of the chosen source starts.
    void AfterEnter() override;
    // No previews while the scan runs.
    void InitPageData(XCore::IXNotification* notification) override;
};

class TXKVTImagesWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTImagesWizardPageState, TXKVTWizardPageState)
public:
    // The restore folder, chosen and checked; the wizard stays without one.
    TXKVTPageID GetNextPage() override;
    // Leaving loses the found files: only a ticked box and Exit end the program.
    bool CanClose(TXKVTPageID& goToPage) override;
    bool CanResize() override { return true; }

protected:
    TXKVTImagesWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
    // A scan that found nothing tells so and goes back to the action page.
    void AfterEnter() override;
    // Previews on.
    void InitPageData(XCore::IXNotification* notification) override;
};

class TXKVTRestoringWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTRestoringWizardPageState, TXKVTWizardPageState)
public:
    // Asks whether to stop the restore.
    bool CanClose(TXKVTPageID& goToPage) override;

protected:
    TXKVTRestoringWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    void Enter(TXKVTPageID previous) override;
    // Starts the restore from the chosen source into the checked folder.
    void AfterEnter() override;
};

class TXKVTFinishWizardPageState : public TXKVTWizardPageState {
    X_OBJECT(TXKVTFinishWizardPageState, TXKVTWizardPageState)
public:
    bool CanClose(TXKVTPageID& goToPage) override;

protected:
    TXKVTFinishWizardPageState(XCore::IXEngine* engine, XLoom::IXControl* control);
    // The page shows the restore folder.
    void Enter(TXKVTPageID previous) override;

private:
    // Whether the last restore wrote every checked file whole: it ended done, or it was
    // stopped (its record says so all the same) only after the last of them.
    bool everyFileRestored() const;
};

// The text the welcome page's header shows: the title, a blank and the version shortened
// to its first part, or to its first two when the second is not 0 ("5", "5.1").
QString WelcomeHeader(const QString& title, const QString& version);

} // namespace XQV
