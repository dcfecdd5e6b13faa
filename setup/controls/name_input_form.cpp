#include "setup/controls/name_input_form.h"

#include "setup/controls/plain_controls.h"

#include "appframe/forms/client_area.h"
#include "appframe/forms/message_box.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/form_metrics.h"
#include "host/owned.h"

namespace XInstall {

X_DEFINE_CLASS(TXNameInputFrm)

namespace {

// Designed at 96 dots per inch.
constexpr int kClientWidth = 360;
constexpr int kMargin = 12;

// The name edit, placed by the align layout.
class TXNameEdit : public QLineEdit, public XLoom::TXControlProps {
public:
    explicit TXNameEdit(QWidget* parent) : QLineEdit(parent), XLoom::TXControlProps(this) {}
};

// The bottom panel's height: the row's buttons with their gap above and below, and the line
// over them.
int BottomPanelHeight() {
    return 2 * XLoom::Scaled(XLoom::kControlGap) + XLoom::Scaled(XLoom::kButtonSize.height()) + 2;
}

} // namespace

void TXNameInputFrm::InitializeForm() {
    SetBorderStyle(XLoom::bsDialog);
    SetPosition(XLoom::poScreenCenter);
    XLoom::TXClientArea* client = ClientArea();
    client->SetDesignSize(QSize(kClientWidth, 100));

    prompt_ = XLoom::MakeControl<TXLabel>(this, client, QStringLiteral("PromptLabel"));
    prompt_->SetAutoSize(false);
    prompt_->SetWordWrap(true);
    prompt_->SetMinimizeType(miHeight);
    client->Place(prompt_, {kMargin, kMargin, kClientWidth - 2 * kMargin, XLoom::kLabelHeight},
                  XLoom::akLeft | XLoom::akTop | XLoom::akRight);

    auto* edit = XLoom::MakeControl<TXNameEdit>(this, client, QStringLiteral("NameEdit"));
    edit_ = edit;

    auto* panel = XLoom::MakeControl<TXPanel>(this, client, QStringLiteral("BottomPanel"));
    panel->SetBevelOuter(XLoom::bvNone);
    panel->SetShowCaption(false);
    panel->SetBevelShape(XLoom::bsTopLine);
    panel->SetAlign(XLoom::alBottom);
    panel->resize(panel->width(), BottomPanelHeight());
    row_ = XLoom::MakeCommandFrame<TXCmdOKCancel>(this, panel);
    XLoom::SelectDefaultButton(row_, 1);
    row_->SetAlign(XLoom::alBottom);
    row_->show();
    arrange();
}

void TXNameInputFrm::arrange() {
    XLoom::TXClientArea* client = ClientArea();
    const int margin = XLoom::Scaled(kMargin);
    const int top = prompt_->y() + prompt_->height() + XLoom::Scaled(XLoom::kControlGap);
    auto* edit = static_cast<TXNameEdit*>(edit_.data());
    edit->SetBounds(
        QRect(margin, top, client->width() - 2 * margin, XLoom::Scaled(XLoom::kEditHeight)));
    edit->SetAnchors(XLoom::akLeft | XLoom::akTop | XLoom::akRight);
    client->SetAreaSize(
        QSize(client->width(), top + edit->height() + margin + BottomPanelHeight()));
}

void TXNameInputFrm::SetPrompt(const QString& text) {
    prompt_->SetCaption(text);
    arrange();
}

void TXNameInputFrm::SetText(const QString& text) {
    edit_->setText(text);
    edit_->selectAll();
}

QString TXNameInputFrm::Text() const {
    return edit_->text();
}

bool InputName(const QString& caption, const QString& prompt, QString& name) {
    host::Owned<TXNameInputFrm> form(host::Construct<TXNameInputFrm>(nullptr, nullptr));
    form->setWindowTitle(caption);
    form->SetPrompt(prompt);
    form->SetText(name);
    form->NameEdit()->setFocus();
    form->setWindowModality(Qt::ApplicationModal);
    if (form->exec() != 1)
        return false;
    name = form->Text();
    return true;
}

} // namespace XInstall
