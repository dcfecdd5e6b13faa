#pragma once
// The dialog component of the older family: a component gear that owns the life of one plain
// or skinned form. It makes the form from its form class when it is shown (or at once, when
// FreeFormAfterClose is turned off in InitializeDialog), hands the form its options
// (XStyle), runs the form modally or modelessly, takes the result and releases the form
// again. The form's close box and its command-button row end the dialog through the gear's
// numbered command 104 with the result as its argument.
//
// A concrete dialog derives from TXCustomWinDialog, names its form class in InitializeDialog
// and fills the form in FormCreated (once after each creation) or ShowModal:
//
//     class TXNoteDialog : public TXCustomWinDialog {
//         X_OBJECT(TXNoteDialog, TXCustomWinDialog)
//     protected:
//         using TXCustomWinDialog::TXCustomWinDialog;
//         void InitializeDialog() override { SetFormClass(&MakeWinForm<TXNoteFrm>); }
//         void InitializeLg() override {
//             SetDefaultCaption(LgText(kNoteTitle));
//             TXCustomWinDialog::InitializeLg();
//         }
//         void FormCreated() override { /* fill the new form */ }
//     };
//
// Execute() shows the form modally and answers its result: 1 OK, 2 cancelled or failed, 0
// when the form is showing modally already.
#include "appframe/controls/command_frame.h"
#include "appframe/forms/skinned_form.h"
#include "core/components/gear.h"
#include "core/settings/property_paths.h"
#include "host/application.h"
#include "host/watched.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace XLoom {

// Makes a form of the dialog's class, owned by nobody.
using TXWinFormClass = TXWinForm* (*)();
template <typename T> TXWinForm* MakeWinForm() {
    return host::Construct<T>();
}

// The warning shown when a dialog could not be shown.
constexpr uint32_t kTextDialogFailed = 0x8600E993;

class TXCustomWinDialog : public XCore::XEngine::TXGear,
                          public IXCommandDialog,
                          public IXStyledDialog,
                          public XCore::IXEventProperties {
    X_OBJECT(TXCustomWinDialog, XCore::XEngine::TXGear)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomWinDialog() override;

    // Published options
    bool OptSilentError() const { return optSilentError_; }
    void SetOptSilentError(bool value) { optSilentError_ = value; }
    bool OptAlwaysRearrange() const { return optAlwaysRearrange_; }
    void SetOptAlwaysRearrange(bool value) { optAlwaysRearrange_ = value; }
    TXFormStyle* XStyle() const { return xStyle_; }
    const QString& Caption() const { return caption_; }
    // Updates the caption of a present form at once.
    void SetCaption(const QString& value);
    int32_t CustomTag() const { return customTag_; }
    void SetCustomTag(int32_t value) { customTag_ = value; }
    // Sender: the form.
    host::NotifyEvent OnExecute;
    host::NotifyEvent OnExecuted;
    // Sender: the form, when a skinned form moves.
    host::NotifyEvent OnMove;

    TXWinForm* Form() const { return form_; }
    // The form's client grows to the width its caption needs.
    bool FitCaption() const { return fitCaption_; }
    void SetFitCaption(bool value) { fitCaption_ = value; }
    // The caption used while Caption is empty.
    const QString& DefaultCaption() const { return defaultCaption_; }
    void SetDefaultCaption(const QString& value);
    TXWinFormClass FormClass() const { return formClass_; }
    void SetFormClass(TXWinFormClass value) { formClass_ = value; }
    // On: every showing makes a fresh form and every close releases it.
    bool FreeFormAfterClose() const { return freeFormAfterClose_; }
    void SetFreeFormAfterClose(bool value) { freeFormAfterClose_ = value; }
    int32_t LastResult() const { return lastResult_; }

    // Shows the form modally and answers its result. Answers 0 at once while the form is
    // showing modally already; any error while making or showing the form gives 2 and, unless
    // OptSilentError, a warning box.
    int32_t Execute();
    bool ExecuteOK() { return Execute() == 1; }

    // The form's modal loop (0 without a form); the result it ended with.
    virtual int32_t ShowModal();
    // Shows the form without a modal loop (0 without a form, else 1).
    virtual int32_t Show();
    // Ends the showing with Result: a modal form ends its loop, a modeless one hides. False
    // without a form.
    virtual bool Close(int32_t result);
    virtual bool HasForm() const { return Form() != nullptr; }
    virtual bool IsVisible() const;
    // The form is in its modal loop (and is brought to the front).
    virtual bool IsModal() const;

    // IXCommandDialog
    XCore::XEngine::TXGear* CommandGear() override { return this; }
    // IXStyledDialog
    TXWinForm* DialogForm() const override { return Form(); }
    // IXEventProperties: OnExecute and OnExecuted.
    bool SetEventProperty(const QString& name, const XCore::TXNotifyMethod& method) override;

    // Command 104 closes with the argument as the result (2 when it is not a number).
    void DoIntCommand(host::Object* sender, int32_t monitor, XCore::TXHitType hit,
                      const QString& hitName, int32_t command, const QString& args) override;

protected:
    explicit TXCustomWinDialog(host::Component* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The form's caption: Caption, else DefaultCaption; with FitCaption the client widens to
    // the caption's needs.
    virtual void UpdateCaption();
    // Names the form class and sets the options (may turn FreeFormAfterClose off).
    virtual void InitializeDialog() {}
    // Makes the form of FormClass when there is none.
    virtual void CreateForm();
    // Forgets the form and has it freed once its own events have run.
    virtual void ReleaseForm();
    // Sizes and places the form before it shows.
    virtual void Rearrange() {}
    virtual void AfterClose() {}
    virtual void DoExecute();
    virtual void DoExecuted();
    // Runs once after each creation of the form, at its next showing.
    virtual void FormCreated() {}
    // The texts of the language; runs once after construction and on every change.
    virtual void InitializeLg();
    virtual void DoClose() {}
    // Takes what the dialog put into the form out of it, before the form may be released.
    virtual void TakeOutContent() {}
    // The monitors and forms a placement looks at.
    virtual TXPlacementFacts PlacementFacts() const { return CurrentPlacementFacts(Form()); }

    // Takes Form (made by a descendant) as the dialog's form, as CreateForm does.
    void AdoptForm(TXWinForm* form);
    // FormCreated when the form was made since its last showing.
    void RunPendingFormCreated();
    // Runs Loop's modal loop; its result, 2 when the window was freed meanwhile. The dialog
    // counts as modal meanwhile.
    int32_t RunModalLoop(QDialog* loop);
    void SetLastResult(int32_t value) { lastResult_ = value; }
    bool InModalLoop() const { return modalLoops_ > 0 && modalLoop_; }
    // The width the caption made the client at least, 0 before.
    int RememberedClientWidth() const { return captionClientWidth_; }
    void ForgetRememberedClientWidth() { captionClientWidth_ = 0; }
    // False once the dialog is being freed.
    bool IsAlive() const { return *alive_; }
    std::shared_ptr<bool> AliveToken() const { return alive_; }

private:
    void languageChanged() { InitializeLg(); }
    void formMoved(QObject* form);
    void finish();

    bool optSilentError_ = false;
    bool optAlwaysRearrange_ = false;
    TXFormStyle* xStyle_ = nullptr;
    QString caption_;
    int32_t customTag_ = 0;
    host::Watched<TXWinForm> form_;
    bool fitCaption_ = false;
    int captionClientWidth_ = 0;
    QString defaultCaption_;
    TXWinFormClass formClass_ = nullptr;
    bool freeFormAfterClose_ = true;
    bool formCreatedPending_ = false;
    int32_t lastResult_ = 0;
    // Modal loops of the form under way, and the window whose loop runs innermost.
    int modalLoops_ = 0;
    QPointer<QDialog> modalLoop_;
    bool finished_ = false;
    // Cleared when the dialog goes, so a modal loop that returns afterwards leaves it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace XLoom
