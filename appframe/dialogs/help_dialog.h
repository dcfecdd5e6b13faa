#pragma once
// The help dialog: shows the RTF document that the caller puts into its stream object in a
// help window, modally; nothing is written back.
#include "appframe/dialogs/generic_dialog.h"
#include "appframe/dialogs/help_form.h"
#include "core/container/stream_object.h"

namespace XLoom {

class TXCustomHelpDialog : public TXDialog<TXHelpDialogOptions, XCore::TXStreamObject, TXHelpFrm> {
    X_OBJECT(TXCustomHelpDialog, TXFormDialog)
protected:
    using TXDialog::TXDialog;
    // The options (the dialog frees them); no data object: the window shows an empty document.
    void InitializeDialog() override;
    TXHelpFrm* CreateForm() override;
};

class TXHelpDialog : public TXCustomHelpDialog {
    X_OBJECT(TXHelpDialog, TXCustomHelpDialog)
protected:
    using TXCustomHelpDialog::TXCustomHelpDialog;
    // Also the stream object that the caller fills with the document.
    void InitializeDialog() override;
};

} // namespace XLoom
