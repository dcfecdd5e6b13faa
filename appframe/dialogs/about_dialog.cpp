/*
 * Gives a new about dialog its options and a plain data object, and makes the window it shows.
 */
#include "appframe/dialogs/about_dialog.h"

namespace XLoom {

X_DEFINE_CLASS(TXAboutDialog)

void TXAboutDialog::InitializeDialog() {
    SetOptions(host::Construct<TXAboutDialogOptions>());
    SetData(host::Construct<TXDialogData>());
}

TXAboutFrm* TXAboutDialog::CreateForm() {
    return host::Construct<TXAboutFrm>();
}

} // namespace XLoom
