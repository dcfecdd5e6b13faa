#include "online/dialogs/net_download_form.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/skin/control_skin.h"
#include "appframe/styles/style_services.h"
#include "core/errors/exception_report.h"
#include "core/files/screen_metrics.h"
#include "online/dialogs/net_download_dialog.h"

namespace XLoom {

X_DEFINE_CLASS(TXCustomNetDlg)
X_DEFINE_CLASS(TXNetDownloadDlg)

using XCore::ScaleDPI;

namespace {

// The window's client area at 96 dots per inch; a style of the program's own is given a
// little more width.
constexpr QSize kClientSize(448, 129);
constexpr int kStyledExtraWidth = 8;

QRect Scaled(const QRect& r) {
    return QRect(ScaleDPI(r.left()), ScaleDPI(r.top()), ScaleDPI(r.width()), ScaleDPI(r.height()));
}

template <typename T> T* Make(TXWinForm* form, const QString& name, const QRect& designed) {
    T* control = host::Construct<T>(static_cast<host::Component*>(form), form);
    control->setObjectName(name);
    control->SetBounds(Scaled(designed));
    control->show();
    return control;
}

} // namespace

TXNetDownloadDialog* TXCustomNetDlg::Dialog() const {
    return dynamic_cast<TXNetDownloadDialog*>(OwnerDialog());
}

void TXNetDownloadDlg::InitializeForm() {
    TXCustomNetDlg::InitializeForm();
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    setWindowTitle(QString());
    const TXStyleServices* services = StyleServicesOf(this);
    const bool styled = services && !services->IsSystemStyle();
    SetClientSize(Scaled(QRect(QPoint(), kClientSize)).size() +
                  QSize(styled ? ScaleDPI(kStyledExtraWidth) : 0, 0));

    fileLabel_ = Make<TXLabel>(this, QStringLiteral("FileLabel"), {8, 12, 432, 17});
    fileLabel_->SetAutoSize(false);
    fileLabel_->SetEllipsis(xepPathEllipsis);
    progress_ = new TXProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setGeometry(Scaled({8, 34, 432, 16}));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->show();
    statusLabel_ = Make<TXLabel>(this, QStringLiteral("StatusLabel"), {8, 59, 432, 17});
    speedLabel_ = Make<TXLabel>(this, QStringLiteral("SpeedLabel"), {8, 80, 432, 17});
    closeCheck_ = Make<TXCheckBox>(this, QStringLiteral("CloseCheck"), {8, 101, 310, 17});
    openButton_ = Make<TXButton>(this, QStringLiteral("OpenButton"), {176, 98, 75, 23});
    folderButton_ = Make<TXButton>(this, QStringLiteral("FolderButton"), {258, 98, 100, 23});
    cancelButton_ = Make<TXButton>(this, QStringLiteral("CancelButton"), {365, 98, 75, 23});
    cancelButton_->SetCancel(true);

    QObject::connect(closeCheck_, &QCheckBox::clicked, this, [this](bool checked) {
        XCore::RunGuarded([&] {
            if (TXNetDownloadDialog* dialog = Dialog())
                dialog->CloseWhenDoneClicked(checked);
        });
    });
    const auto onClick = [this](TXButton* button, void (TXNetDownloadDialog::*handler)()) {
        QObject::connect(button, &QPushButton::clicked, this, [this, handler] {
            XCore::RunGuarded([&] {
                if (TXNetDownloadDialog* dialog = Dialog())
                    (dialog->*handler)();
            });
        });
    };
    onClick(openButton_, &TXNetDownloadDialog::OpenClicked);
    onClick(folderButton_, &TXNetDownloadDialog::OpenFolderClicked);
    onClick(cancelButton_, &TXNetDownloadDialog::CancelClicked);
    // The close box is the dialog's to decide on: it may be ignored while the job runs.
    OnSysClose = [this](QObject*, bool& handled) {
        handled = true;
        if (TXNetDownloadDialog* dialog = Dialog())
            dialog->CloseBoxClicked();
    };
}

} // namespace XLoom
