/*
 * Hands the engine given to the constructor on to the form and its skin, then lets the view gear's
 * skin fill the form's composer.
 */
#include "wizard/window/kvt_dialog.h"

#include "appframe/controls/command_frame.h"
#include "appframe/controls/composer.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/engine/view_gear.h"

namespace XQV {

X_DEFINE_CLASS(TXKVTDialog)

TXKVTDialog::TXKVTDialog(host::Component* owner, TXQVEngine* engine)
    : TXDialog(owner), engine_(engine) {
    Observable()->SetEngine(engine);
}

// Options and data have the same type but are two separate objects.
void TXKVTDialog::InitializeDialog() {
    SetOptions(host::Construct<XLoom::TXDialogData>());
    SetData(host::Construct<XLoom::TXDialogData>());
}

TXKVTFrm* TXKVTDialog::CreateForm() {
    auto* form = host::Construct<TXKVTFrm>();
    XLoom::SetApplicationMainForm(form);
    form->Skin()->SetEngine(engine_);
    form->Engine = engine_;
    TXQVViewGear* view = engine_ ? engine_->ViewGear() : nullptr;
    // A null engine, view gear or skin skips composing, and the form is still returned. The
    // composer exists only once InitializeForm has run.
    if (IXQVSkin* skin = view ? view->Skin : nullptr)
        if (const XLoom::TXComposeMethod compose =
                skin->GetComposeMethods()->GetValue(QStringLiteral("Main")))
            compose(*form->Composer());
    return form;
}

} // namespace XQV
