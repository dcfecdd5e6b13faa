/*
 * Takes one form through its life: made or adopted, filled, shown, closed and released. Execute
 * makes the form if needed and calls ShowModal, which prepares it, runs the modal loop and then
 * calls Close. A Close during the loop only ends the loop; the Close after it hides the form, runs
 * the closing hooks and releases it. Event handlers may free the dialog while its loop runs, so
 * code that follows a loop checks a shared flag before it touches a member.
 */
#include "appframe/dialogs/win_dialog.h"

#include "appframe/app/kw_app.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/language.h"
#include "core/errors/exception_report.h"

#include <QTimer>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomWinDialog)

void TXCustomWinDialog::DescribeProperties(host::PropertyList& list) {
    list.Add("optSilentError", &TXCustomWinDialog::OptSilentError,
             &TXCustomWinDialog::SetOptSilentError)
        .defaultValue = false;
    list.Add("optAlwaysRearrange", &TXCustomWinDialog::OptAlwaysRearrange,
             &TXCustomWinDialog::SetOptAlwaysRearrange)
        .defaultValue = false;
    list.Add("XStyle", &TXCustomWinDialog::XStyle);
    list.Add("Caption", &TXCustomWinDialog::Caption, &TXCustomWinDialog::SetCaption);
    list.Add("CustomTag", &TXCustomWinDialog::CustomTag, &TXCustomWinDialog::SetCustomTag);
}

TXCustomWinDialog::TXCustomWinDialog(host::Component* owner) : XCore::XEngine::TXGear(owner) {}

TXCustomWinDialog::~TXCustomWinDialog() {
    // Does nothing when BeforeDestruction has already run it. From here virtual calls no longer
    // reach a descendant's overrides, which is why the real work belongs there.
    finish();
    *alive_ = false;
    if (xStyle_)
        std::exchange(xStyle_, nullptr)->Free();
}

void TXCustomWinDialog::AfterConstruction() {
    XCore::XEngine::TXGear::AfterConstruction();
    // The style and its defaults must exist before InitializeDialog, so that a descendant can
    // change them there.
    xStyle_ = host::Construct<TXFormStyle>();
    xStyle_->SetOwnerDialog(this);
    xStyle_->SetBorderStyle(bsDialog);
    xStyle_->SetPosition(poScreenCenter);
    xStyle_->SetDefaultMonitor(dmActiveForm);
    freeFormAfterClose_ = true;
    InitializeDialog();
    // Subscribing runs the texts once at once.
    SubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomWinDialog::languageChanged), this);
    // A kept form is made last, when InitializeDialog has named its class. The captions set by the
    // subscription found no form yet; showing the form applies them.
    if (!freeFormAfterClose_)
        CreateForm();
}

void TXCustomWinDialog::BeforeDestruction() {
    // Runs while the descendant is still whole, so its closing hooks and its ReleaseForm are the
    // ones called.
    finish();
    XCore::XEngine::TXGear::BeforeDestruction();
}

void TXCustomWinDialog::finish() {
    if (std::exchange(finished_, true))
        return;
    UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TXCustomWinDialog::languageChanged), this);
    try {
        // If a modal loop is running, this only ends it, and a form that is kept after closing
        // survives it too. ReleaseForm below therefore has to follow in every case, even after an
        // exception.
        Close(2);
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
    ReleaseForm();
}

void TXCustomWinDialog::SetCaption(const QString& value) {
    caption_ = value;
    UpdateCaption();
}

void TXCustomWinDialog::SetDefaultCaption(const QString& value) {
    defaultCaption_ = value;
    UpdateCaption();
}

// Names match without regard to case, so "onexecute" sets OnExecute. OnMove is not reachable this
// way and answers false like an unknown name.
bool TXCustomWinDialog::SetEventProperty(const QString& name, const XCore::TXNotifyMethod& method) {
    if (name.compare(QLatin1String("OnExecute"), Qt::CaseInsensitive) == 0)
        OnExecute = method;
    else if (name.compare(QLatin1String("OnExecuted"), Qt::CaseInsensitive) == 0)
        OnExecuted = method;
    else
        return false;
    return true;
}

void TXCustomWinDialog::DoIntCommand(host::Object* sender, int32_t monitor, XCore::TXHitType hit,
                                     const QString& hitName, int32_t command, const QString& args) {
    if (command != kDialogResultCommand) {
        XCore::XEngine::TXGear::DoIntCommand(sender, monitor, hit, hitName, command, args);
        return;
    }
    bool number = false;
    // "1" closes with 1 and " 6 " with 6, while an empty argument or "abc" fails to convert and
    // closes as cancelled, with 2.
    const int32_t result = args.trimmed().toInt(&number);
    Close(number ? result : 2);
}

void TXCustomWinDialog::UpdateCaption() {
    TXWinForm* form = Form();
    // Without a form the texts are only stored; ShowModal and Show call this again before the form
    // appears.
    if (!form)
        return;
    const QString caption = caption_.isEmpty() ? defaultCaption_ : caption_;
    form->setWindowTitle(caption);
    if (!fitCaption_)
        return;
    const QSize client = form->ClientSize();
    // The width before the first fitting is remembered as the lower limit, so a long caption does
    // not widen the form for good. With 300 remembered, a caption needing 420 gives 420, and a
    // later one needing 200 brings the client back to 300.
    if (captionClientWidth_ == 0)
        captionClientWidth_ = client.width();
    const int width = std::max(captionClientWidth_, CaptionMinimumWidth(caption));
    if (width != client.width())
        form->SetClientSize(QSize(width, client.height()));
}

void TXCustomWinDialog::InitializeLg() {
    UpdateCaption();
}

void TXCustomWinDialog::CreateForm() {
    formCreatedPending_ = true;
    if (!formClass_ || Form())
        return;
    AdoptForm(formClass_());
}

void TXCustomWinDialog::AdoptForm(TXWinForm* form) {
    if (!form || form == Form())
        return;
    formCreatedPending_ = true;
    form_ = form;
    // A skinned form is tied to this dialog and gets a copy of the style in its own style object;
    // a plain form just has the style applied to it. ReleaseForm undoes the ties.
    if (auto* skinned = dynamic_cast<TXForm*>(form)) {
        skinned->SetOwnerDialog(this);
        skinned->XStyle()->Assign(xStyle_);
        skinned->OnMove = [this](QObject* sender) { formMoved(sender); };
    } else {
        xStyle_->AssignTo(form);
    }
}

void TXCustomWinDialog::formMoved(QObject* form) {
    if (OnMove)
        OnMove(dynamic_cast<host::Object*>(form));
}

void TXCustomWinDialog::ReleaseForm() {
    TXWinForm* form = form_;
    // Forgotten first, so Form() is null at once and a second call returns early, although the
    // form itself lives on until the timer fires.
    form_ = nullptr;
    if (!form || form->IsDestroying())
        return;
    try {
        if (auto* skinned = dynamic_cast<TXForm*>(form)) {
            // The handler holds a pointer to this dialog, and the form may outlive the dialog
            // until the timer fires, so both links are cut now.
            skinned->OnMove = nullptr;
            skinned->SetOwnerDialog(nullptr);
        }
        // Freed once the events under way (its own modal loop among them) have run.
        QTimer::singleShot(0, form, [form] {
            // The timer is bound to the form, so it does not fire for one that was deleted in the
            // meantime.
            if (!form->IsDestroying())
                form->Free();
        });
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

void TXCustomWinDialog::RunPendingFormCreated() {
    // The flag is cleared before the call, so a showing started from within FormCreated does not
    // run it again.
    if (std::exchange(formCreatedPending_, false))
        FormCreated();
}

void TXCustomWinDialog::DoExecute() {
    if (OnExecute)
        OnExecute(Form());
}

void TXCustomWinDialog::DoExecuted() {
    if (OnExecuted)
        OnExecuted(Form());
}

int32_t TXCustomWinDialog::RunModalLoop(QDialog* loop) {
    if (!loop)
        return 0;
    // This local copy keeps the flag readable even after the dialog and its members are gone.
    const std::shared_ptr<bool> alive = alive_;
    QPointer<QDialog> guard(loop);
    // Loops can nest: the outer window is put back afterwards, so Close always addresses the
    // innermost loop.
    QPointer<QDialog> outer = std::exchange(modalLoop_, loop);
    ++modalLoops_;
    loop->setResult(0);
    const int result = loop->exec();
    if (!*alive)
        return result;
    --modalLoops_;
    modalLoop_ = outer;
    // A form freed while it showed ended as cancelled.
    return guard ? result : 2;
}

int32_t TXCustomWinDialog::ShowModal() {
    lastResult_ = 0;
    TXWinForm* form = Form();
    if (!form)
        return 0;
    // The order matters: the form is filled first, then its caption may widen it, then OnExecute
    // may change it, and only then is it sized and placed.
    RunPendingFormCreated();
    UpdateCaption();
    DoExecute();
    Rearrange();
    const std::shared_ptr<bool> alive = alive_;
    const int32_t result = RunModalLoop(form);
    if (!*alive)
        return result;
    // Stored before OnExecuted, so that its handler can already read LastResult.
    lastResult_ = result;
    DoExecuted();
    // This loop has ended, so unless an outer one is still running, this call does the actual
    // closing and releasing.
    Close(result);
    return result;
}

int32_t TXCustomWinDialog::Show() {
    if (!Form())
        CreateForm();
    TXWinForm* form = Form();
    if (!form)
        return 0;
    RunPendingFormCreated();
    UpdateCaption();
    // A form already on screen stays where it is unless optAlwaysRearrange_ asks for a new
    // placement.
    if (optAlwaysRearrange_ || !form->isVisible())
        Rearrange();
    form->show();
    form->raise();
    form->activateWindow();
    return 1;
}

bool TXCustomWinDialog::Close(int32_t result) {
    TXWinForm* form = Form();
    if (!form)
        return false;
    lastResult_ = result;
    // Inside the modal loop only the loop ends; the showing is finished (and the form
    // released) once the loop has returned, never under its feet.
    if (InModalLoop()) {
        modalLoop_->done(result);
        return true;
    }
    if (form->isVisible())
        form->hide();
    DoClose();
    AfterClose();
    // Content is taken out after both hooks have seen it and before the form that holds it can go.
    TakeOutContent();
    if (freeFormAfterClose_)
        ReleaseForm();
    return true;
}

bool TXCustomWinDialog::IsVisible() const {
    TXWinForm* form = Form();
    return form && form->isVisible();
}

bool TXCustomWinDialog::IsModal() const {
    if (!InModalLoop())
        return false;
    modalLoop_->raise();
    return true;
}

int32_t TXCustomWinDialog::Execute() {
    lastResult_ = 0;
    // IsModal also raises the form, so a second Execute brings the running one to the front and
    // answers 0.
    if (IsModal())
        return 0;
    const std::shared_ptr<bool> alive = alive_;
    try {
        if (!Form())
            CreateForm();
        ShowModal();
        if (!*alive)
            return 0;
        if (freeFormAfterClose_)
            ReleaseForm();
        if (TXKWApp* app = KWApp())
            app->FormsChanged();
    } catch (...) {
        // The dialog was freed before the error arrived, so the failure is answered without
        // touching a member.
        if (!*alive)
            return 2;
        lastResult_ = 2;
        // A form that failed before it could show is not kept for the next time.
        if (freeFormAfterClose_ && Form() && !Form()->isVisible())
            ReleaseForm();
        // The warning has its own guard: if the box fails as well, that error is reported and
        // Execute still answers 2.
        if (!optSilentError_ && MessageBoxHook) {
            try {
                MessageBoxHook(LgText(kTextDialogFailed), QString(), TXMessageIcon(kIconWarning), 1,
                               &MakeCommandFrame<TXCmdOK>);
            } catch (...) {
                XCore::ReportException(std::current_exception());
            }
        }
    }
    return lastResult_;
}

} // namespace XLoom
