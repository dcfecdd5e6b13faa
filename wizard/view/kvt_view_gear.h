#pragma once
// The wizard's view gear: when the engine assembles, it builds the whole wizard (the main
// window, the eight page frames, the page gear with its eleven page states) and wires them
// to each other and to the engine; when work ends, it moves the wizard on.
#include "wizard/view/qv_vcl_view_gear.h"

#include <QPointer>
#include <vector>

namespace XLoom {
class TXCustomFrame;
}

namespace XQV {

class TXKVTDialog;
class TXKVTFrm;
class TXKVTWizardPageGear;

// The frames of the pages; the disk, image-file and found-files frames serve two pages each.
struct TXKVTPageFrames {
    XLoom::TXCustomFrame* Welcome = nullptr;
    XLoom::TXCustomFrame* Action = nullptr;
    XLoom::TXCustomFrame* Disk = nullptr;
    XLoom::TXCustomFrame* ImageFile = nullptr;
    XLoom::TXCustomFrame* FileTypes = nullptr;
    XLoom::TXCustomFrame* Images = nullptr;
    XLoom::TXCustomFrame* Restoring = nullptr;
    XLoom::TXCustomFrame* Finish = nullptr;
};

class TXKVTViewGear : public TXQVVCLViewGear {
    X_OBJECT(TXKVTViewGear, TXQVVCLViewGear)
public:
    // None before the engine assembled, nor after ReleaseWizard.
    TXKVTWizardPageGear* PageGear() const { return pageGear_; }
    TXKVTDialog* MainDialog() const { return mainDialog_; }
    TXKVTFrm* MainWindow() const;
    const TXKVTPageFrames& Frames() const { return frames_; }

    // The end of a scan, a restore or an image copy moves the wizard on, or back after a
    // failure that the user is told about.
    void PageGearThreadTerminated(XCore::IXNotification* notification);
    // Unwires and frees the window, the frames and the page states; the engine does it
    // before it frees its gears, so nothing of the wizard outlives what it shows.
    void ReleaseWizard();

protected:
    explicit TXKVTViewGear(XCore::IXEngine* engine = nullptr) : TXQVVCLViewGear(engine) {}
    void Assemble(XCore::IXNotification* notification) override;
    void DestroyParts() override;
    // The frames of the pages, each built on the engine, with the handlers that hear the
    // work subscribed at this gear.
    virtual TXKVTPageFrames CreateFrames();
    // Subscribes Callback at Observable for Aspect until the wizard is released.
    void Keep(XCore::IXObservable* observable, const host::MetaClass& aspect,
              XCore::TXNotifyEvent callback);

private:
    void makeWindow();
    void wire();
    void addStates();
    void relay(XCore::IXNotification* notification);
    void relayAction(XCore::IXNotification* notification);
    void next(XCore::IXNotification*);
    void back(XCore::IXNotification*);
    void progress(XCore::IXNotification* notification);
    // Back at the welcome page, the next road starts from nothing: what the last one found,
    // how its work ended and where it restored are forgotten.
    void pageShown(XCore::IXNotification* notification);
    void forgetRoad();

    TXKVTWizardPageGear* pageGear_ = nullptr;
    TXKVTDialog* mainDialog_ = nullptr;
    TXKVTPageFrames frames_;
    std::vector<QPointer<QObject>> frameWidgets_;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
};

} // namespace XQV
