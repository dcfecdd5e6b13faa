#include "appframe/dialogs/folder_form.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/forms/client_area.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/shell/shell_tree_view.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/files/file_routines.h"
#include "core/text/format_safe.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace XLoom {

X_DEFINE_CLASS(TXFolderFrm)

namespace {

constexpr QSize kClientSize(480, 360);
constexpr QSize kMinimumSize(300, 300);
// Beside a caption's text: the icon, three caption buttons, the borders and some air.
constexpr int kCaptionRoom = 200;

} // namespace

TXFolderFrm::TXFolderFrm(host::Component* owner) : TXCustomForm(owner) {}

TXLabel* TXFolderFrm::InstructionLabel() const {
    return instructionLabel_;
}

TXLabel* TXFolderFrm::InfoLabel() const {
    return infoLabel_;
}

QLineEdit* TXFolderFrm::FolderEdit() const {
    return folderEdit_;
}

TXShellTreeView* TXFolderFrm::FolderTreeView() const {
    return folderTreeView_;
}

TXButton* TXFolderFrm::NewFolderBtn() const {
    return newFolderBtn_;
}

TXButton* TXFolderFrm::OKBtn() const {
    return okBtn_;
}

TXButton* TXFolderFrm::CancelBtn() const {
    return cancelBtn_;
}

void TXFolderFrm::InitializeForm() {
    // The user may size the form (within its minimum size) and maximize it; a dialog is not
    // minimized on its own.
    SetBorderStyle(bsSizeable);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    SetPosition(poScreenCenter);
    SetCaption(QString());
    SetSizeConstraints({Scaled(kMinimumSize.width()), Scaled(kMinimumSize.height()), 0, 0});
    TXClientArea* client = ClientArea();
    client->SetDesignSize(kClientSize);

    // clang-format off
    instructionLabel_ = rows_.Add<TXLabel>(client, {"InstructionLabel", {8, 11, 464, kLabelHeight}, alNone, akLeft | akTop | akRight});
    folderEdit_ = rows_.Add<QLineEdit>(client, {"FolderEdit", {8, 30, 464, kEditHeight}, alNone, akLeft | akTop | akRight});
    folderTreeView_ = rows_.Add<TXShellTreeView>(client, {"FolderTreeView", {8, 59, 464, 262}, alNone, akLeft | akTop | akRight | akBottom});
    infoLabel_ = rows_.Add<TXLabel>(client, {"InfoLabel", {8, 333, 300, kLabelHeight}, alNone, akLeft | akBottom});
    TXButtonRow* buttons = rows_.AddButtonRow(client);
    newFolderBtn_ = buttons->Add({"NewFolderBtn", ButtonAt(8, 329, 120), alNone, akLeft | akBottom, kTextNewFolderButton});
    okBtn_ = buttons->Add({"OKBtn", ButtonAt(316, 329), alNone, akRight | akBottom, kTextOK});
    cancelBtn_ = buttons->Add({"CancelBtn", ButtonAt(397, 329), alNone, akRight | akBottom, kTextCancel});
    // clang-format on
    rows_.SetTabOrder();

    instructionLabel_->SetEllipsis(xepEndEllipsis);
    infoLabel_->hide();
    ConnectGuarded(folderEdit_.data(), &QLineEdit::textChanged, this, [this] { updateButtons(); });
    folderTreeView_->OnPathChanged = [this](QObject* sender, const QString& path) {
        folderTreeViewPathChanged(sender, path);
    };
    okBtn_->SetDefault(true);
    okBtn_->SetModalResult(1);
    cancelBtn_->SetCancel(true);
    cancelBtn_->SetModalResult(2);
    ConnectGuarded(newFolderBtn_.data(), &QPushButton::clicked, this,
                   [this] { NewFolderBtnClick(); });
    updateButtons();
}

void TXFolderFrm::InitializeLg() {
    if (okBtn_)
        rows_.SetCaptions();
}

void TXFolderFrm::BeforeShow() {
    // The client size is the form's own; the frame of the current skin comes around it.
    if (std::exchange(sized_, true))
        return;
    SetClientWidth(std::max(Scaled(kClientSize.width()), captionFitWidth()));
    SetClientHeight(Scaled(kClientSize.height()));
    rows_.ArrangeButtons();
}

int TXFolderFrm::captionFitWidth() const {
    // The caption is the question asked (the restore folder's is long): the form is made wide
    // enough to show it whole in the bold caption font, beside the icon and the caption
    // buttons, as far as the screen allows.
    QFont bold = font();
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(windowTitle()) + Scaled(kCaptionRoom);
    const QScreen* monitor = screen() ? screen() : QGuiApplication::primaryScreen();
    return monitor ? std::min(wanted, monitor->availableGeometry().width() * 9 / 10) : wanted;
}

void TXFolderFrm::ReadOptions(TXFolderDialogOptions* options) {
    SetCaption(options->Caption());
    instructionLabel_->SetCaption(options->Instruction());
    newFolderRefusal_ = options->NewFolderRefusal();
}

void TXFolderFrm::ReadData(TXFolderDialogData* data) {
    if (XCore::IsExistingDir(data->Folder()) && folderTreeView_->SetPath(data->Folder()))
        return;
    folderTreeView_->ShowPath(QDir::homePath());
}

void TXFolderFrm::WriteData(TXFolderDialogData* data) {
    const QString path = folderEdit_->text();
    data->SetFolder(path.isEmpty() ? QString() : XCore::AddPathDelimiter(path));
}

void TXFolderFrm::NewFolderBtnClick() {
    const QString parent = folderTreeView_->SelectedPath();
    if (parent.isEmpty())
        return;
    if (const QString refusal = newFolderRefusal_ ? newFolderRefusal_(parent) : QString();
        !refusal.isEmpty()) {
        MessageBoxHook(refusal, QString(), kIconWarning, 1, nullptr);
        return;
    }
    const QString name = LgText(kTextNewFolderName);
    const QString made = XCore::MakeUniqueDir(parent, name);
    if (made.isEmpty()) {
        // The user learns why no folder appeared.
        const QString wanted = XCore::AddPathDelimiter(parent) + name;
        MessageBoxHook(XCore::FormatSafe(LgText(kTextCannotCreateFolder), {wanted}), QString(),
                       kIconWarning, 1, nullptr);
        return;
    }
    folderEdit_->setText(made);
    folderTreeView_->SetPath(made);
}

void TXFolderFrm::folderTreeViewPathChanged(QObject*, const QString& path) {
    folderEdit_->setText(path);
    updateButtons();
}

void TXFolderFrm::updateButtons() {
    // Without a path OK would hand back no folder at all, and a new folder needs a node.
    okBtn_->setEnabled(!folderEdit_->text().isEmpty());
    newFolderBtn_->setEnabled(!folderTreeView_->SelectedPath().isEmpty());
}

} // namespace XLoom
