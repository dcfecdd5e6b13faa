/*
 * Carries a page's control through its life: hidden and observed at first, docked on entry, hidden
 * again on leaving. Data aspects go out through the state's own observer list, where the control's
 * hooks are subscribed beside the gear's handlers; what the control notifies enters through Notify
 * and goes out by the same list. Header and button calls wrap their values in an aspect for that
 * list too. The control may be absent or go first, so its pointer is tested before use.
 */
#include "appframe/wizard/page_state.h"

#include "appframe/controls/vcl_helpers.h"
#include "appframe/forms/dialog_data_notices.h"
#include "appframe/language/language.h"
#include "appframe/wizard/wizard_notices.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomWizardPageState)

TXCustomWizardPageState::TXCustomWizardPageState(XCore::IXEngine* engine, IXControl* control)
    : XCore::TXObservable(engine), control_(control) {}

void TXCustomWizardPageState::Initialize() {
    inherited::Initialize();
    // A page without a control has nothing to observe, yet it still delivers to its other
    // subscribers.
    if (!control_)
        return;
    control_->SetVisible(false);
    if (XCore::IXObservable* observable = control_->GetObservable())
        keepers_.push_back(observable->AddKeptObserverForAll(
            XCore::TXNotifyEvent(this, &TXCustomWizardPageState::Notify),
            XCore::TXObservableGoneEvent(this, &TXCustomWizardPageState::controlGone)));
    // The frame's data hooks hear what the state delivers.
    auto* object = dynamic_cast<host::Object*>(control_);
    frameInit_ = GetInitDataObserverMethod(object);
    frameUpdate_ = GetUpdateDataObserverMethod(object);
    // Only a hook that was found is subscribed. Both are kept in fields because controlGone needs
    // the same values to unsubscribe them.
    if (frameInit_)
        AddObserver(TXDialogInitDataAspect::StaticClass(), frameInit_);
    if (frameUpdate_)
        AddObserver(TXDialogUpdateDataAspect::StaticClass(), frameUpdate_);
}

// The hooks lead into the control that is going, so they leave the observer list here; otherwise
// the next data aspect would call into it.
void TXCustomWizardPageState::controlGone(host::Object*) {
    control_ = nullptr;
    if (frameInit_)
        RemoveCallback(frameInit_);
    if (frameUpdate_)
        RemoveCallback(frameUpdate_);
    frameInit_ = frameUpdate_ = {};
}

// The control is only forgotten here, not freed.
void TXCustomWizardPageState::DestroyParts() {
    keepers_.clear();
    control_ = nullptr;
    inherited::DestroyParts();
}

void TXCustomWizardPageState::Notify(XCore::IXNotification* notification) {
    NotifyObservers(XCore::Ref<XCore::IXNotification>(notification));
}

void TXCustomWizardPageState::InitPageData(XCore::IXNotification* notification) {
    NotifyObservers(XCore::Ref<XCore::IXNotification>(notification));
}

void TXCustomWizardPageState::UpdatePageData(XCore::IXNotification* notification) {
    NotifyObservers(XCore::Ref<XCore::IXNotification>(notification));
}

// The page data reach the frame before it is docked, so it is filled when it appears. AfterEnter
// comes last because it may already move the wizard to another page; nothing that takes this page
// for current may follow it.
void TXCustomWizardPageState::enterRest(QWidget* host) {
    auto init = XCore::CreateNotification(host::Construct<TXDialogInitPageDataAspect>(), this);
    InitPageData(init.get());
    if (control_)
        control_->Dock(host, alClient);
    AfterEnter();
}

// Observers called from here on already see Active() as false. The data are collected before
// Leave, while the control has not yet been hidden.
void TXCustomWizardPageState::deactivate() {
    active_ = false;
    auto update = XCore::CreateNotification(host::Construct<TXDialogUpdatePageDataAspect>(), this);
    UpdatePageData(update.get());
    Leave();
    if (control_)
        control_->Hide();
}

void TXCustomWizardPageState::deliver(XCore::TXCustomAspect* aspect) {
    NotifyObservers(XCore::CreateNotification(aspect, this));
}

void TXCustomWizardPageState::SetHeader(const QString& text, bool showProgress) {
    deliver(host::Construct<TXWizardHeaderChangedAspect>(text, int32_t(showProgress ? 1 : 0)));
}

void TXCustomWizardPageState::SetControl(const QString& name, const QString& caption, bool enabled,
                                         bool visible) {
    deliver(host::Construct<TXWizardControlChangedAspect>(name, caption, enabled, visible));
}

// The receiver sets caption and both flags together, so hiding also empties the caption and
// ShowPrevious has to send it again.
void TXCustomWizardPageState::HidePrevious() {
    deliver(host::Construct<TXWizardPreviousButtonChangedAspect>(QString(), false, false));
}

void TXCustomWizardPageState::ShowPrevious() {
    deliver(host::Construct<TXWizardPreviousButtonChangedAspect>(
        QStringLiteral("< ") + LgText(kTextBack), true, true));
}

void TXCustomWizardPageState::HideNext() {
    deliver(host::Construct<TXWizardNextButtonChangedAspect>(QString(), false, false));
}

void TXCustomWizardPageState::ShowNext() {
    deliver(host::Construct<TXWizardNextButtonChangedAspect>(
        LgText(kTextNext) + QStringLiteral(" >"), true, true));
}

// With enabled false the button stays visible but cannot be pressed.
void TXCustomWizardPageState::ShowNextText(const QString& text, bool enabled) {
    deliver(host::Construct<TXWizardNextButtonChangedAspect>(text, enabled, true));
}

void TXCustomWizardPageState::ShowCancel() {
    deliver(host::Construct<TXWizardCancelButtonChangedAspect>(LgText(kTextCancel), true, true));
}

void TXCustomWizardPageState::ShowCancelText(const QString& text) {
    deliver(host::Construct<TXWizardCancelButtonChangedAspect>(text, true, true));
}

} // namespace XLoom
