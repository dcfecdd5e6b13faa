#pragma once
// The dialog component of the main window. The view gear makes it once and keeps its form:
// the window is the program's main form, bound to the recovery engine, with the share
// buttons that the skin's compose method "Main" puts into its composer panel.
#include "appframe/dialogs/dialog_data.h"
#include "appframe/dialogs/generic_dialog.h"
#include "wizard/window/kvt_frm.h"

namespace XQV {

class TXKVTDialog : public XLoom::TXDialog<XLoom::TXDialogData, XLoom::TXDialogData, TXKVTFrm> {
    X_OBJECT(TXKVTDialog, XLoom::TXFormDialog)
public:
    // Not owned.
    TXQVEngine* Engine() const { return engine_; }

protected:
    TXKVTDialog(host::Component* owner, TXQVEngine* engine);
    void InitializeDialog() override;
    TXKVTFrm* CreateForm() override;

private:
    TXQVEngine* engine_ = nullptr;
};

} // namespace XQV
