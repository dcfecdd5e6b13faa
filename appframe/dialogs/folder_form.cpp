#include "appframe/dialogs/folder_form.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/shell/shell_tree_view.h"
#include "core/errors/exception_report.h"
#include "core/files/file_routines.h"
#include "core/text/format_safe.h"

#include <QDir>
#include <QLineEdit>

namespace XLoom {

X_DEFINE_CLASS(TXFolderFrm)

namespace {

constexpr QSize kClientSize(480, 360);
constexpr QSize kMinimumSize(300, 300);

// The path edit: a line edit that the align layout places by its anchors.
class TXFolderEdit : public QLineEdit, public TXControlProps {
public:
    explicit TXFolderEdit(QWidget* parent) : QLineEdit(parent), TXControlProps(this) {}
};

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
    resize(kClientSize);
    SetSizeConstraints({kMinimumSize.width(), kMinimumSize.height(), 0, 0});
    new TXAlignLayout(this);

    // The controls stand on a client panel of the designed size, so that their places do not
    // move with the frame a skin draws around the form; the panel fills the form once they
    // stand, and from then on their anchors keep them in place.
    auto* owner = static_cast<host::Component*>(this);
    client_ = host::Construct<TXPanel>(owner, static_cast<QWidget*>(this));
    client_->SetBevelOuter(bvNone);
    client_->SetShowCaption(false);
    client_->SetBounds(QRect(QPoint(0, 0), kClientSize));
    QWidget* parent = client_;

    instructionLabel_ = host::Construct<TXLabel>(owner, parent);
    instructionLabel_->SetEllipsis(xepEndEllipsis);
    instructionLabel_->SetBounds(QRect(8, 11, 464, 16));
    instructionLabel_->SetAnchors(akLeft | akTop | akRight);

    infoLabel_ = host::Construct<TXLabel>(owner, parent);
    infoLabel_->SetBounds(QRect(8, 333, 300, 16));
    infoLabel_->SetAnchors(akLeft | akBottom);
    infoLabel_->hide();

    auto* edit = new TXFolderEdit(parent);
    edit->SetBounds(QRect(8, 30, 464, 21));
    edit->SetAnchors(akLeft | akTop | akRight);
    folderEdit_ = edit;
    connect(edit, &QLineEdit::textChanged, this, [this] { updateButtons(); });

    folderTreeView_ = new TXShellTreeView(parent);
    folderTreeView_->SetBounds(QRect(8, 59, 464, 262));
    folderTreeView_->SetAnchors(akLeft | akTop | akRight | akBottom);
    folderTreeView_->OnPathChanged = [this](QObject* sender, const QString& path) {
        folderTreeViewPathChanged(sender, path);
    };

    const auto button = [&](const QRect& bounds, TXAnchors anchors) {
        auto* b = host::Construct<TXButton>(owner, parent);
        b->SetBounds(bounds);
        b->SetAnchors(anchors);
        return b;
    };
    newFolderBtn_ = button(QRect(8, 329, 120, 23), akLeft | akBottom);
    okBtn_ = button(QRect(315, 329, 75, 23), akRight | akBottom);
    cancelBtn_ = button(QRect(397, 329, 75, 23), akRight | akBottom);
    okBtn_->SetDefault(true);
    okBtn_->SetModalResult(1);
    cancelBtn_->SetCancel(true);
    cancelBtn_->SetModalResult(2);
    connect(newFolderBtn_, &QPushButton::clicked, this,
            [this] { XCore::RunGuarded([this] { NewFolderBtnClick(); }); });

    client_->SetAlign(alClient);

    setTabOrder(folderEdit_, folderTreeView_);
    setTabOrder(folderTreeView_, newFolderBtn_);
    setTabOrder(newFolderBtn_, okBtn_);
    setTabOrder(okBtn_, cancelBtn_);
    updateButtons();
}

void TXFolderFrm::InitializeLg() {
    if (!okBtn_)
        return;
    okBtn_->SetCaption(LgText(kTextOK));
    cancelBtn_->SetCaption(LgText(kTextCancel));
    newFolderBtn_->SetCaption(LgText(kTextNewFolderButton));
}

void TXFolderFrm::BeforeShow() {
    // The client size is the form's own; the frame of the current skin comes around it.
    if (std::exchange(sized_, true))
        return;
    SetClientWidth(kClientSize.width());
    SetClientHeight(kClientSize.height());
}

void TXFolderFrm::ReadOptions(TXFolderDialogOptions* options) {
    SetCaption(options->Caption());
    instructionLabel_->SetCaption(options->Instruction());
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
