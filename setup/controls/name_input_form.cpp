/*
 * Asks the user for a line of text in a modal dialog. InitializeForm builds the controls at design
 * size, and arrange then places the edit under the prompt and sets the height of the client area.
 * SetPrompt repeats that step because a longer prompt pushes everything below it down. InputName
 * runs the whole sequence and hands the text back only on confirmation.
 */
#include "setup/controls/name_input_form.h"

#include "setup/controls/plain_controls.h"

#include "appframe/controls/control_props.h"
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
// The bottom panel: the row's buttons with their gap above and below, and the line over them.
constexpr int kBottomHeight = 2 * XLoom::kControlGap + XLoom::kButtonSize.height() + 2;

} // namespace

TXNameBoxPlaces NameBoxPlaces(const QRect& prompt, int clientWidth, int margin, int gap,
                              int editHeight, int bottomHeight) {
    TXNameBoxPlaces places;
    // QRect::bottom is the last row inside the rectangle, hence the + 1. A prompt ending at row 28
    // with a gap of 6 puts the edit at 35; with a height of 21 it ends at row 55, and a margin of
    // 12 and a panel of 40 give a client height of 108.
    places.Edit = QRect(margin, prompt.bottom() + 1 + gap, clientWidth - 2 * margin, editHeight);
    places.ClientHeight = places.Edit.bottom() + 1 + margin + bottomHeight;
    return places;
}

void TXNameInputFrm::InitializeForm() {
    using namespace XLoom;
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    TXClientArea* client = ClientArea();
    // The height of 100 is provisional: arrange replaces it at the end, while the width stays in
    // use.
    client->SetDesignSize(QSize(kClientWidth, 100));

    constexpr TXAnchors kAlongTop = akLeft | akTop | akRight;
    // clang-format off
    prompt_ = Wrapping(rows_.Add<TXLabel>(client, {"PromptLabel", {kMargin, kMargin, kClientWidth - 2 * kMargin, kLabelHeight}, alNone, kAlongTop}));
    edit_ = rows_.Add<QLineEdit>(client, {"NameEdit", {kMargin, kMargin + kLabelHeight + kControlGap, kClientWidth - 2 * kMargin, kEditHeight}, alNone, kAlongTop});
    auto* panel = rows_.Add<TXPanel>(client, {"BottomPanel", {0, 0, kClientWidth, kBottomHeight}, alBottom});
    // clang-format on
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetBevelShape(bsTopLine);
    row_ = MakeCommandFrame<TXCmdOKCancel>(this, panel);
    SelectDefaultButton(row_, 1);
    row_->SetAlign(alBottom);
    row_->show();
    // Comes last because it reads the geometry of prompt_ and moves edit_, so both must exist.
    arrange();
}

void TXNameInputFrm::arrange() {
    XLoom::TXClientArea* client = ClientArea();
    const TXNameBoxPlaces places =
        NameBoxPlaces(prompt_->geometry(), client->width(), XLoom::Scaled(kMargin),
                      XLoom::Scaled(XLoom::kControlGap), XLoom::Scaled(XLoom::kEditHeight),
                      XLoom::Scaled(kBottomHeight));
    if (auto* edit = XLoom::ControlPropsOf(edit_))
        edit->SetBounds(places.Edit);
    client->SetAreaSize(QSize(client->width(), places.ClientHeight));
}

void TXNameInputFrm::SetPrompt(const QString& text) {
    // The caption goes first, since arrange measures the prompt as it then stands.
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
    // Any result but 1 leaves the caller's name untouched, so the current name can be passed in
    // and survives a cancel.
    if (form->exec() != 1)
        return false;
    name = form->Text();
    return true;
}

} // namespace XInstall
