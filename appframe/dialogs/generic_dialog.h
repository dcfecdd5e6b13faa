#pragma once
// The dialog component of the newer family: it owns the life of one form that it knows only
// through IXForm. It creates the form when it is shown (or at once, with LazyForm off), hands
// the form its options and data through the readers the form implements, shows it, takes the
// data back through the form's writer once the form hides with a result other than 2, and
// releases the form again.
//
// A concrete dialog derives from TXDialog<TOptions, TData, TForm>, creates its options and
// data objects in InitializeDialog (SetOptions, SetData: the dialog frees them) and its form
// in CreateForm:
//
//     class TXNoteDialog : public TXDialog<TXNoteOptions, TXNoteData, TXNoteFrm> {
//         X_OBJECT(TXNoteDialog, TXFormDialog)
//     protected:
//         using TXDialog::TXDialog;
//         void InitializeDialog() override {
//             SetOptions(host::Construct<TXNoteOptions>());
//             SetData(host::Construct<TXNoteData>());
//         }
//         TXNoteFrm* CreateForm() override { return host::Construct<TXNoteFrm>(); }
//     };
//
// The form implements IXOptionsReader<TXNoteOptions>, IXDataReader<TXNoteData> and
// IXDataWriter<TXNoteData> as it needs them.
#include "appframe/dialogs/dialog_interfaces.h"
#include "appframe/forms/form_interfaces.h"
#include "core/messaging/observable_component.h"

#include <QPointer>
#include <memory>

namespace XLoom {

// The part of the generic dialog that does not depend on its types.
class TXFormDialog : public XCore::TXObservableComponent, public IXDialog, public IXLazy {
    X_OBJECT(TXFormDialog, XCore::TXObservableComponent)
public:
    ~TXFormDialog() override;

    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IXForm* Form() const;
    int LastResult() const { return lastResult_; }

    // IXDialog
    host::Object* GetData() override { return data_; }
    XCore::IXObservable* GetObservable() override { return Observable(); }
    bool ExecuteOK() override { return Execute() == 1; }
    // Creates the form when there is none and shows it modally. Re-entered while the form is
    // modal it returns 0; any error while creating or showing the form gives 2.
    int Execute() override;
    bool Show() override;
    bool Close(int result) override;

    // IXLazy
    bool HasForm() const override { return Form() != nullptr; }
    bool GetLazyForm() const override { return lazyForm_; }
    // On releases a form that is not visible, off creates one when there is none.
    void SetLazyForm(bool value) override;

    virtual bool IsVisible() const;
    virtual bool IsModal() const;

protected:
    explicit TXFormDialog(host::Component* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Creates the options and data objects (and may turn LazyForm off).
    virtual void InitializeDialog() {}
    // The texts of the current language; runs once after construction and on every change.
    virtual void InitializeLg() {}
    // Forgets the form and has it freed once its own events have run.
    virtual void ReleaseForm();
    // The form's readers get the options, then the data.
    virtual void ReadData() = 0;
    // The form's writer fills the data, unless the dialog ended with 2.
    virtual void WriteData() = 0;
    // Reads the data into the form and runs its modal loop; LastResult is its result.
    virtual int ShowModal();

    // The dialog frees both; each may be nullptr.
    void SetOptions(host::Object* options);
    void SetData(host::Object* data);
    host::Object* OptionsObject() const { return options_; }
    host::Object* DataObject() const { return data_; }
    void SetLastResult(int value) { lastResult_ = value; }

    // A new form, or nullptr; supplied by the typed dialog.
    virtual IXForm* MakeForm() = 0;

private:
    void prepare();
    void formHidden(XCore::IXNotification* notification);
    void formGone(host::Object* observed);
    void languageChanged() { InitializeLg(); }
    bool formBeingDestroyed() const;
    void forgetForm();
    void finish();

    IXForm* form_ = nullptr;
    // Set when the form is a widget: a form deleted behind the dialog's back is not used.
    QPointer<QObject> formWidget_;
    bool formIsWidget_ = false;
    host::Ref<XCore::IXObserverKeeper> hiddenToken_;
    host::Object* options_ = nullptr;
    host::Object* data_ = nullptr;
    bool lazyForm_ = true;
    int lastResult_ = 0;
    bool finished_ = false;
    bool initializing_ = false;
    // Cleared when the dialog goes, so a modal loop that returns afterwards leaves it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <typename TOptions, typename TData, typename TForm> class TXDialog : public TXFormDialog {
public:
    TOptions* Options() const { return static_cast<TOptions*>(OptionsObject()); }
    TData* Data() const { return static_cast<TData*>(DataObject()); }
    TForm* TypedForm() const { return dynamic_cast<TForm*>(Form()); }

protected:
    using TXFormDialog::TXFormDialog;

    // A new form of the dialog's class, owned by nobody; nullptr when the dialog has none.
    virtual TForm* CreateForm() { return nullptr; }

    void ReadData() override {
        IXForm* form = Form();
        if (auto* reader = dynamic_cast<IXOptionsReader<TOptions>*>(form))
            reader->ReadOptions(Options());
        if (auto* reader = dynamic_cast<IXDataReader<TData>*>(form))
            reader->ReadData(Data());
    }
    void WriteData() override {
        if (LastResult() == 2)
            return;
        if (auto* writer = dynamic_cast<IXDataWriter<TData>*>(Form()))
            writer->WriteData(Data());
    }

private:
    IXForm* MakeForm() final { return CreateForm(); }
};

} // namespace XLoom
