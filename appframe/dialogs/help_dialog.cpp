/*
 * Builds the help dialog in two steps: the base class makes options and form, the derived one adds
 * the stream.
 */
#include "appframe/dialogs/help_dialog.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomHelpDialog)
X_DEFINE_CLASS(TXHelpDialog)

void TXCustomHelpDialog::InitializeDialog() {
    // With no SetData call here, Data() stays null and a form's data reader would receive null.
    SetOptions(host::Construct<TXHelpDialogOptions>());
}

TXHelpFrm* TXCustomHelpDialog::CreateForm() {
    return host::Construct<TXHelpFrm>();
}

void TXHelpDialog::InitializeDialog() {
    // The base call must stay, or Options() would be null.
    TXCustomHelpDialog::InitializeDialog();
    SetData(host::Construct<XCore::TXStreamObject>());
}

} // namespace XLoom
