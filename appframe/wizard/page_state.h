#pragma once
// A wizard page state: what one page of the wizard stands for while it is current. It knows
// its page, the pages before and after it, what the header and the buttons show, and whether
// the wizard may close or be resized. The page's frame (a control) is docked while the state
// is active; whatever the state delivers reaches the frame's data hooks, and whatever the
// frame notifies reaches the state's Notify.
#include "appframe/controls/graphic_control.h"
#include "appframe/language/button_texts.h"
#include "core/messaging/observable.h"

#include <vector>

namespace XLoom {

// The part of a page state that does not depend on the page-id type.
class TXCustomWizardPageState : public XCore::TXObservable {
    X_OBJECT(TXCustomWizardPageState, XCore::TXObservable)
public:
    bool Active() const { return active_; }
    IXControl* Control() const { return control_; }

    // Data from outside (the gear routes the dialog's data aspects here).
    void InitData(XCore::IXNotification* notification) { InitPageData(notification); }
    void UpdateData(XCore::IXNotification* notification) { UpdatePageData(notification); }

    // The header and the buttons; the language texts are read at each call, so a change of
    // language shows at the next change of page.
    void SetHeader(const QString& text, bool showProgress);
    void SetControl(const QString& name, const QString& caption, bool enabled, bool visible);
    void HidePrevious();
    void ShowPrevious();
    void HideNext();
    void ShowNext();
    void ShowNextText(const QString& text, bool enabled);
    void ShowCancel();
    void ShowCancelText(const QString& text);

    // True lets the window close without asking CanCloseWindow.
    virtual bool CanCloseNow() { return false; }
    // True lets the window be sized and maximized while this page is current.
    virtual bool CanResize() { return false; }
    // Receives every notification of the page's control; passes it on to the subscribers.
    virtual void Notify(XCore::IXNotification* notification);

protected:
    // Control (may be nullptr) is hidden at once; the state hears all it notifies.
    TXCustomWizardPageState(XCore::IXEngine* engine, IXControl* control);
    // Hides the control and subscribes to it (the subscriptions need the constructed list).
    void Initialize() override;
    void DestroyParts() override;

    virtual void AfterEnter() {}
    virtual void Leave() {}
    virtual void InitPageData(XCore::IXNotification* notification);
    virtual void UpdatePageData(XCore::IXNotification* notification);

    void setActive(bool value) { active_ = value; }
    // After Enter: the page data, the docking into Host, AfterEnter.
    void enterRest(QWidget* host);
    void deactivate();
    void deliver(XCore::TXCustomAspect* aspect);

private:
    // The frame went first: the state forgets it and its data hooks.
    void controlGone(host::Object*);

    bool active_ = false;
    IXControl* control_ = nullptr;
    XCore::TXNotifyEvent frameInit_;
    XCore::TXNotifyEvent frameUpdate_;
    std::vector<XCore::Ref<XCore::IXObserverKeeper>> keepers_;
};

template <typename TPageID> class TXWizardPageState : public TXCustomWizardPageState {
public:
    using inherited = TXCustomWizardPageState;

    TPageID PageID{};
    TPageID PrevPage{};
    TPageID NextPage{};

    // Active from here until Deactivate: Enter, the page data, docking into Host, AfterEnter.
    void Activate(QWidget* host, TPageID previousPageID) {
        setActive(true);
        Enter(previousPageID);
        enterRest(host);
    }
    // The page data are written back, Leave, and the control is hidden.
    void Deactivate() { deactivate(); }

    virtual TPageID GetPrevPage() { return PrevPage; }
    virtual TPageID GetNextPage() { return NextPage; }
    // Asked on a cancel request and, unless CanCloseNow holds, on a close request; GoToPage
    // may name a page to go to instead.
    virtual bool CanClose(TPageID& goToPage) {
        (void)goToPage;
        return true;
    }
    // Asked on a close request unless CanCloseNow holds: as a cancel, unless the page words
    // the end of the program otherwise (the window goes, whatever page CanClose would name).
    virtual bool CanCloseWindow() {
        TPageID ignored{};
        return CanClose(ignored);
    }

protected:
    friend struct host::ObjectAccess;
    TXWizardPageState(XCore::IXEngine* engine, IXControl* control)
        : TXCustomWizardPageState(engine, control) {}
    virtual void Enter(TPageID previousPageID) { (void)previousPageID; }
};

} // namespace XLoom
