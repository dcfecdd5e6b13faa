#include "appframe/dialogs/generic_dialog.h"

#include "appframe/app/kw_app.h"
#include "appframe/dialogs/dialog_notices.h"
#include "appframe/language/language.h"
#include "core/errors/exception_report.h"

#include <QDialog>

namespace XLoom {

X_DEFINE_CLASS(TXFormDialog)

TXFormDialog::TXFormDialog(host::Component* owner) : XCore::TXObservableComponent(owner) {}

TXFormDialog::~TXFormDialog() {
    finish();
    *alive_ = false;
    host::Object* options = std::exchange(options_, nullptr);
    host::Object* data = std::exchange(data_, nullptr);
    if (data && data != options)
        data->Free();
    if (options)
        options->Free();
}

void TXFormDialog::AfterConstruction() {
    XCore::TXObservableComponent::AfterConstruction();
    lazyForm_ = true;
    initializing_ = true;
    InitializeDialog();
    initializing_ = false;
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXFormDialog::languageChanged), this);
    if (!lazyForm_ && !Form())
        prepare();
}

void TXFormDialog::BeforeDestruction() {
    finish();
    XCore::TXObservableComponent::BeforeDestruction();
}

void TXFormDialog::finish() {
    if (std::exchange(finished_, true))
        return;
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXFormDialog::languageChanged), this);
    try {
        if (XCore::TXContainedObservable* observable = Observable())
            observable->NotifyObservers(
                NotifyDestroying(this, host::Construct<XCore::TXDestroyingAspect>()));
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
    try {
        Close(2);
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
    ReleaseForm();
}

IXForm* TXFormDialog::Form() const {
    if (formIsWidget_ && !formWidget_)
        return nullptr;
    return form_;
}

void TXFormDialog::SetOptions(host::Object* options) {
    if (options_ && options_ != options)
        options_->Free();
    options_ = options;
}

void TXFormDialog::SetData(host::Object* data) {
    if (data_ && data_ != data)
        data_->Free();
    data_ = data;
}

void TXFormDialog::prepare() {
    IXForm* form = MakeForm();
    if (!form)
        return;
    form_ = form;
    formWidget_ = dynamic_cast<QObject*>(form);
    formIsWidget_ = formWidget_ != nullptr;
    hiddenToken_ = SubscribeHiddenAspect(
        form->GetObservable(), XCore::TXNotifyEvent(this, &TXFormDialog::formHidden),
        XCore::TXObservableGoneEvent(this, &TXFormDialog::formGone));
}

void TXFormDialog::formHidden(XCore::IXNotification* /*notification*/) {
    IXForm* form = Form();
    if (!form)
        return;
    // The form hides inside its own modal loop, before ShowModal hands its result back: the
    // result is taken from the form now, so that a form closed by its own Cancel button (or by
    // the window's close box) writes nothing back. A modeless form ended by a button or its
    // close box has its result too (Show cleared it); one hidden by Close keeps Close's.
    if (auto* dialog = dynamic_cast<QDialog*>(form))
        if (form->IsModal() || dialog->result() != 0)
            lastResult_ = dialog->result();
    std::exception_ptr failure;
    // While the dialog goes it ends with 2 and writes nothing (its typed part may be gone).
    if (!finished_) {
        try {
            WriteData();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (lazyForm_)
        ReleaseForm();
    if (failure)
        std::rethrow_exception(failure);
}

void TXFormDialog::formGone(host::Object* /*observed*/) {
    // The form's observable goes with the form: the dialog forgets it without touching it.
    hiddenToken_ = {};
    forgetForm();
}

void TXFormDialog::forgetForm() {
    form_ = nullptr;
    formWidget_ = nullptr;
    formIsWidget_ = false;
}

bool TXFormDialog::formBeingDestroyed() const {
    auto* component = dynamic_cast<host::Component*>(Form());
    return component && component->IsDestroying();
}

void TXFormDialog::ReleaseForm() {
    hiddenToken_ = {};
    IXForm* form = Form();
    if (!form) {
        forgetForm();
        return;
    }
    try {
        if (XCore::TXContainedObservable* observable = Observable())
            if (auto* object = dynamic_cast<host::Object*>(form))
                observable->RemoveObserversOf(object);
        const bool destroying = formBeingDestroyed();
        forgetForm();
        if (!destroying)
            form->Release();
    } catch (...) {
        forgetForm();
    }
}

int TXFormDialog::ShowModal() {
    lastResult_ = 0;
    IXForm* form = Form();
    if (!form)
        return 0;
    ReadData();
    const std::shared_ptr<bool> alive = alive_;
    const int result = form->ShowModal();
    if (!*alive)
        return result;
    lastResult_ = result;
    return result;
}

int TXFormDialog::Execute() {
    lastResult_ = 0;
    if (IsModal())
        return 0;
    const std::shared_ptr<bool> alive = alive_;
    try {
        if (!Form())
            prepare();
        ShowModal();
    } catch (...) {
        if (!*alive)
            return 2;
        lastResult_ = 2;
        // A form that failed before it could show is not kept for the next time.
        if (lazyForm_ && Form() && !Form()->IsVisible())
            ReleaseForm();
    }
    if (!*alive)
        return 0;
    if (TXKWApp* app = KWApp())
        app->FormsChanged();
    return lastResult_;
}

bool TXFormDialog::Show() {
    if (!Form())
        prepare();
    IXForm* form = Form();
    if (!form)
        return false;
    // No result of an earlier showing may decide whether this one writes its data back.
    lastResult_ = 0;
    if (auto* dialog = dynamic_cast<QDialog*>(form))
        dialog->setResult(0);
    ReadData();
    form->Show();
    return true;
}

bool TXFormDialog::Close(int result) {
    IXForm* form = Form();
    if (!form)
        return false;
    lastResult_ = result;
    if (formBeingDestroyed())
        return true;
    if (form->IsModal())
        form->SetModalResult(result);
    else
        form->Hide();
    return true;
}

bool TXFormDialog::IsVisible() const {
    IXForm* form = Form();
    return form && form->IsVisible();
}

bool TXFormDialog::IsModal() const {
    IXForm* form = Form();
    return form && form->IsModal();
}

void TXFormDialog::SetLazyForm(bool value) {
    if (value == lazyForm_)
        return;
    lazyForm_ = value;
    if (initializing_)
        return; // the form is made once the dialog stands
    if (value) {
        if (Form() && !Form()->IsVisible())
            ReleaseForm();
    } else if (!Form()) {
        prepare();
    }
}

} // namespace XLoom
