#include "online/dialogs/net_download_form.h"

#include "appframe/forms/client_area.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "online/dialogs/net_download_dialog.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomNetDlg)
X_DEFINE_CLASS(TXNetDownloadDlg)

namespace {

// The window's client area at 96 dots per inch.
constexpr QSize kClientSize(448, 129);

} // namespace

TXNetDownloadDialog* TXCustomNetDlg::Dialog() const {
    return dynamic_cast<TXNetDownloadDialog*>(OwnerDialog());
}

void TXNetDownloadDlg::InitializeForm() {
    TXCustomNetDlg::InitializeForm();
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    setWindowTitle(QString());
    TXClientArea* client = ClientArea();
    client->SetDesignSize(kClientSize);

    // The window as designed at 96 dots per inch; the captions are the dialog's.
    // clang-format off
    fileLabel_ = rows_.Add<TXLabel>(client, {"FileLabel", {8, 12, 432, kLabelHeight}});
    progress_ = rows_.Add<TXProgressBar>(client, {"ProgressBar", {8, 34, 432, kProgressBarHeight}});
    statusLabel_ = rows_.Add<TXLabel>(client, {"StatusLabel", {8, 59, 432, kLabelHeight}});
    speedLabel_ = rows_.Add<TXLabel>(client, {"SpeedLabel", {8, 80, 432, kLabelHeight}});
    closeCheck_ = rows_.Add<TXCheckBox>(client, {"CloseCheck", {8, 101, 310, kCheckHeight}});
    TXButtonRow* row = rows_.AddButtonRow(client);
    openButton_ = row->Add({"OpenButton", ButtonAt(176, 98), alNone, akTop | akRight});
    folderButton_ = row->Add({"FolderButton", ButtonAt(258, 98, 100), alNone, akTop | akRight});
    cancelButton_ = row->Add({"CancelButton", ButtonAt(365, 98), alNone, akTop | akRight});
    // clang-format on
    rows_.SetTabOrder();
    // A long path is shortened in its middle, never drawn past the window's edge.
    fileLabel_->SetAutoSize(false);
    fileLabel_->SetEllipsis(xepPathEllipsis);
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    cancelButton_->SetCancel(true);

    ConnectGuarded(closeCheck_.data(), &QCheckBox::clicked, this, [this](bool checked) {
        if (TXNetDownloadDialog* dialog = Dialog())
            dialog->CloseWhenDoneClicked(checked);
    });
    for (const auto& [button, handler] :
         {std::pair{openButton_.data(), &TXNetDownloadDialog::OpenClicked},
          std::pair{folderButton_.data(), &TXNetDownloadDialog::OpenFolderClicked},
          std::pair{cancelButton_.data(), &TXNetDownloadDialog::CancelClicked}})
        ConnectGuarded(button, &QPushButton::clicked, this, [this, handler = handler] {
            if (TXNetDownloadDialog* dialog = Dialog())
                (dialog->*handler)();
        });
    // The close box is the dialog's to decide on: it may be ignored while the job runs.
    OnSysClose = [this](QObject*, bool& handled) {
        handled = true;
        Guarded([this] {
            if (TXNetDownloadDialog* dialog = Dialog())
                dialog->CloseBoxClicked();
        });
    };
}

} // namespace XLoom
