#pragma once
// The about dialog: shows the about window modally with the options the caller set (the
// icon, whether the updates button shows, the product text); its data is a plain data
// object, nothing is written back.
#include "appframe/dialogs/about_form.h"
#include "appframe/dialogs/generic_dialog.h"

namespace XLoom {

class TXAboutDialog : public TXDialog<TXAboutDialogOptions, TXDialogData, TXAboutFrm> {
    X_OBJECT(TXAboutDialog, TXFormDialog)
protected:
    using TXDialog::TXDialog;
    void InitializeDialog() override;
    TXAboutFrm* CreateForm() override;
};

} // namespace XLoom
