#pragma once
// The base of a dialog that lets the user pick a folder: it carries the folder chosen.
#include "appframe/dialogs/win_dialog.h"

namespace XLoom {

class TXCustomFolderDialog : public TXCustomWinDialog {
    X_OBJECT(TXCustomFolderDialog, TXCustomWinDialog)
public:
    static void DescribeProperties(host::PropertyList& list);

    const QString& Folder() const { return folder_; }
    void SetFolder(const QString& value) { folder_ = value; }

protected:
    using TXCustomWinDialog::TXCustomWinDialog;

private:
    QString folder_;
};

} // namespace XLoom
