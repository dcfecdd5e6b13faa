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

// The controls, at 96 dots per inch.
constexpr QRect kFileBounds(8, 12, 432, 17);
constexpr QRect kProgressBounds(8, 34, 432, 16);
constexpr QRect kStatusBounds(8, 59, 432, 17);
constexpr QRect kSpeedBounds(8, 80, 432, 17);
constexpr QRect kCloseCheckBounds(8, 101, 310, 17);
constexpr QRect kOpenBounds(QPoint(176, 98), kButtonSize);
constexpr QRect kFolderBounds(258, 98, 100, 23);
constexpr QRect kCancelBounds(QPoint(365, 98), kButtonSize);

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

    fileLabel_ = MakeControl<TXLabel>(this, client, QStringLiteral("FileLabel"));
    fileLabel_->SetEllipsis(xepPathEllipsis);
    client->Place(fileLabel_, kFileBounds);
    progress_ = MakeControl<TXProgressBar>(this, client, QStringLiteral("ProgressBar"));
    progress_->setGeometry(Scaled(kProgressBounds));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    statusLabel_ = MakeControl<TXLabel>(this, client, QStringLiteral("StatusLabel"));
    client->Place(statusLabel_, kStatusBounds);
    speedLabel_ = MakeControl<TXLabel>(this, client, QStringLiteral("SpeedLabel"));
    client->Place(speedLabel_, kSpeedBounds);
    closeCheck_ = MakeControl<TXCheckBox>(this, client, QStringLiteral("CloseCheck"));
    client->Place(closeCheck_, kCloseCheckBounds);
    openButton_ = MakeControl<TXButton>(this, client, QStringLiteral("OpenButton"));
    client->Place(openButton_, kOpenBounds);
    folderButton_ = MakeControl<TXButton>(this, client, QStringLiteral("FolderButton"));
    client->Place(folderButton_, kFolderBounds);
    cancelButton_ = MakeControl<TXButton>(this, client, QStringLiteral("CancelButton"));
    client->Place(cancelButton_, kCancelBounds);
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
