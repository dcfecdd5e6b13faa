#pragma once
// The page gear: holds the wizard's page states, docks the current state's control into the
// window and moves between pages on Next, Back and the window's cancel and close requests.
// It hears the window's requests through RequestAction and tells the window about the header,
// the buttons and the page through the aspects its states deliver.
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/window/form_metrics.h"
#include "appframe/wizard/page_state.h"
#include "appframe/wizard/wizard_notices.h"
#include "core/engine/gear.h"

#include <functional>
#include <vector>

namespace XLoom {

// The host window of the pages.
template <typename TControl> class IXWizardDock {
public:
    // The control into which the pages are docked.
    virtual TControl* GetDockSite() = 0;

protected:
    ~IXWizardDock() = default;
};

// Action ids the page gear decides on.
enum TXWizardRequestId : int32_t {
    xaWizardCancel = XCore::xaCancel,
    xaWizardMaximize = xaFormMaximize,
    xaWizardSize = xaFormSize,
    xaWizardClose = xaFormClose,
};

template <typename TPageID, typename TControl = QWidget>
class TXWizardPageGear : public XCore::TXCustomGear {
public:
    using inherited = XCore::TXCustomGear;
    using State = TXWizardPageState<TPageID>;

    std::equal_to<TPageID> Comparer;
    IXWizardDock<TControl>* Dock = nullptr;

    const std::vector<State*>& States() const { return states_; }
    State* Current() const { return current_; }

    int IndexOfPage(TPageID pageID) const {
        for (size_t i = 0; i < states_.size(); ++i)
            if (Comparer(states_[i]->PageID, pageID))
                return int(i);
        return -1;
    }

    // Takes State (owned from here on) and wires it to the gear.
    void AddState(State* state) {
        states_.push_back(state);
        const XCore::TXNotifyEvent relay(this, &TXWizardPageGear::Relay);
        state->AddObserver(TXWizardHeaderShowAspect::StaticClass(), relay);
        state->AddObserver(TXWizardHeaderHideAspect::StaticClass(), relay);
        state->AddObserver(TXWizardHeaderChangedAspect::StaticClass(), relay);
        state->AddObserver(TXWizardControlChangedAspect::StaticClass(), relay);
        state->AddObserver(XCore::TXActionNextAspect::StaticClass(),
                           XCore::TXNotifyEvent(this, &TXWizardPageGear::nextFrom));
        state->AddObserver(XCore::TXActionPreviousAspect::StaticClass(),
                           XCore::TXNotifyEvent(this, &TXWizardPageGear::backFrom));
        AddObserver(TXDialogInitDataAspect::StaticClass(),
                    XCore::TXNotifyEvent(static_cast<TXCustomWizardPageState*>(state),
                                         &TXCustomWizardPageState::InitData));
        AddObserver(TXDialogUpdateDataAspect::StaticClass(),
                    XCore::TXNotifyEvent(static_cast<TXCustomWizardPageState*>(state),
                                         &TXCustomWizardPageState::UpdateData));
    }

    // Switches to the page of PageID; nothing happens for a page without a state or for
    // the current page.
    void GoToPage(TPageID pageID) {
        const int index = IndexOfPage(pageID);
        if (index < 0)
            return;
        TPageID previous{};
        if (current_) {
            if (Comparer(current_->PageID, pageID))
                return;
            previous = current_->PageID;
            current_->Deactivate();
        }
        State* entered = states_[size_t(index)];
        current_ = entered;
        entered->Activate(Dock ? Dock->GetDockSite() : nullptr, previous);
        // A page may move on while it is entered (AfterEnter going Back): the page it went to
        // has announced itself, and the one left on the way is not announced after it.
        if (current_ != entered)
            return;
        NotifyObservers(XCore::CreateNotification(
            host::Construct<TXWizardPageIDChangedAspect<TPageID>>(pageID), this));
    }
    void First() {
        if (!states_.empty())
            GoToPage(states_.front()->PageID);
    }
    void Back() {
        if (current_)
            GoToPage(current_->GetPrevPage());
    }
    void Next() {
        if (current_)
            GoToPage(current_->GetNextPage());
    }

    // The window's requests: cancel, close, size and maximize are decided by the current
    // page; any other request goes on to the gear's subscribers.
    void RequestAction(XCore::IXNotification* notification) {
        auto* request = XCore::AspectOf<XCore::TXRequestActionAspect>(notification);
        if (!current_ || !request)
            return;
        switch (request->Action) {
        case xaWizardCancel: {
            TPageID goTo{};
            if (!current_->CanClose(goTo))
                request->Cancel();
            else if (!Comparer(goTo, TPageID{}))
                GoToPage(goTo);
            break;
        }
        case xaWizardMaximize:
        case xaWizardSize:
            if (!current_->CanResize())
                request->Cancel();
            break;
        case xaWizardClose: {
            if (!current_->CanCloseNow() && !current_->CanCloseWindow()) {
                request->Cancel();
                return;
            }
            // Running work is cancelled before the window closes.
            NotifyObservers(
                XCore::CreateNotification(host::Construct<XCore::TXActionCancelAspect>(0), this));
            break;
        }
        default:
            Relay(notification);
        }
    }

    // Delivers Notification to the gear's own subscribers.
    void Relay(XCore::IXNotification* notification) {
        NotifyObservers(XCore::Ref<XCore::IXNotification>(notification));
    }

protected:
    friend struct host::ObjectAccess;
    explicit TXWizardPageGear(XCore::IXEngine* engine = nullptr) : inherited(engine) {}

    void DestroyParts() override {
        current_ = nullptr;
        std::vector<State*> states;
        states.swap(states_);
        for (State* state : states)
            state->Free();
        inherited::DestroyParts();
    }

private:
    void nextFrom(XCore::IXNotification*) { Next(); }
    void backFrom(XCore::IXNotification*) { Back(); }

    std::vector<State*> states_;
    State* current_ = nullptr;
};

} // namespace XLoom
