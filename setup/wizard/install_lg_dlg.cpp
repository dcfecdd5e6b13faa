/*
 * Builds both dialogs from one form. InitializeForm makes the controls once and asks virtual
 * methods for what differs, such as the second button's name, width and result. InitializeLg
 * changes the texts and FillLanguages the visibility of the language rows; both end in arrange,
 * which measures the controls and takes their new places from LanguageDialogPlaces. The start
 * dialog overrides texts, names, width and result but no layout, so a layout change here reaches
 * both.
 */
#include "setup/wizard/install_lg_dlg.h"

#include "setup/classes/language_wizard.h"
#include "setup/controls/image_control.h"
#include "setup/controls/labels.h"
#include "setup/controls/plain_controls.h"
#include "setup/controls/win_data.h"
#include "setup/wizard/install_texts.h"
#include "setup/wizard/lg_combo_box.h"
#include "setup/wizard/lg_dialog_layout.h"

#include "appframe/forms/client_area.h"
#include "appframe/window/form_metrics.h"

namespace XInstall {

X_DEFINE_CLASS(TXInstallLgDlg)
X_DEFINE_CLASS(TXStartInstallDemoDlg)

using namespace XLoom;
namespace Texts = InstallTexts;

namespace {

// Designed at 96 dots per inch: the picture at the left, the texts beside it, the buttons
// at the right below them.
constexpr int kClientWidth = 380;
constexpr int kMargin = 12;
constexpr int kImageSize = 48;
// The text column starts at 12 + 48 + 12 = 72 and is 380 - 72 - 12 = 296 wide.
constexpr int kTextLeft = kMargin + kImageSize + kMargin;
constexpr int kTextWidth = kClientWidth - kTextLeft - kMargin;
constexpr int kRightEnd = kClientWidth - kMargin;
// Room for "Run in DEMO Mode" with air on either side.
constexpr int kDemoButtonWidth = 130;
// Between the rows, and between the language label and its box.
constexpr int kRowGap = 8;
constexpr int kLabelGap = 2;

QString Text(const char* key) {
    return LgText(QLatin1String(key));
}

} // namespace

void TXInstallLgDlg::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    TXClientArea* client = ClientArea();
    // The height 140 and the button top 104 are starting values that arrange replaces, as it does
    // the language rows' places when they are shown.
    client->SetDesignSize(QSize(kClientWidth, 140));

    // clang-format off
    image_ = rows_.Add<TXImage>(client, {"XImage1", {kMargin, kMargin, kImageSize, kImageSize}});
    question_ = Wrapping(rows_.Add<TXLabel>(client, {"QuestionLabel", {kTextLeft, kMargin, kTextWidth, kLabelHeight}}));
    lgLabel_ = OneLine(rows_.Add<TXLabel>(client, {"LgLabel", {kTextLeft, 60, kTextWidth, kLabelHeight}}));
    languageBox_ = rows_.Add<TXLgComboBox>(client, {"LanguageBox", {kTextLeft, 78, kTextWidth, kEditHeight}});
    TXButtonRow* buttons = rows_.AddButtonRow(client);
    // Counted from the right edge: a second button 130 wide starts at 368 - 130 = 238, and the
    // first button one pitch further left.
    const int secondLeft = kRightEnd - SecondWidth();
    installBtn_ = buttons->Add({"InstallBtn", ButtonAt(secondLeft - kButtonPitch, 104), alNone, akTop | akRight});
    secondBtn_ = buttons->Add({SecondName(), ButtonAt(secondLeft, 104, SecondWidth()), alNone, akTop | akRight});
    // clang-format on
    image_->SetStretch(true);
    image_->SetResample(true);
    image_->SetWantedSize(Scaled(kImageSize));
    image_->SetSkinImages(WinData()->QuestionImages());
    installBtn_->SetModalResult(1);
    installBtn_->SetDefault(true);
    secondBtn_->SetModalResult(SecondResult());
    // The start dialog's second button answers 6, a choice of its own, and so does not become the
    // form's Cancel button.
    if (SecondResult() == 2)
        secondBtn_->SetCancel(true);
    rows_.SetTabOrder();
    // The callback captures this, so a member holds the subscription; declared last, it is
    // destroyed before the control pointers the callback uses.
    language_ = std::make_unique<TXLgSubscription>([this] { InitializeLg(); });
    InitializeLg();
}

int TXInstallLgDlg::SecondWidth() const {
    return kButtonSize.width();
}

QString TXInstallLgDlg::QuestionText() const {
    return Text(Texts::WhichLanguage);
}

const char* TXInstallLgDlg::InstallKey() const {
    return Texts::Next;
}

const char* TXInstallLgDlg::SecondKey() const {
    return Texts::Cancel;
}

void TXInstallLgDlg::InitializeLg() {
    // Without the controls InitializeForm makes there is nothing to caption or arrange.
    if (!question_)
        return;
    question_->SetCaption(QuestionText());
    lgLabel_->SetCaption(Text(Texts::Language));
    installBtn_->SetCaption(Text(InstallKey()) + InstallSuffix());
    secondBtn_->SetCaption(Text(SecondKey()));
    arrange();
}

void TXInstallLgDlg::FillLanguages() {
    languageBox_->Fill();
    // A single language leaves nothing to choose. Visibility is set before arrange, which reads it
    // back from the box.
    const bool several = InstallerLgWizard().VisibleLanguages().Count() > 1;
    lgLabel_->setVisible(several);
    languageBox_->setVisible(several);
    arrange();
}

void TXInstallLgDlg::arrange() {
    TXLgDialogFacts facts;
    facts.Image = image_->geometry();
    facts.Question = question_->geometry();
    // Asks isHidden because isVisible would also be false while the form itself is not yet shown.
    facts.Languages = !languageBox_->isHidden();
    facts.LabelHeight = Scaled(kLabelHeight);
    facts.BoxHeight = std::max(Scaled(kEditHeight), languageBox_->sizeHint().height());
    facts.ButtonHeight = Scaled(kButtonSize.height());
    facts.Gap = Scaled(kRowGap);
    facts.LabelGap = Scaled(kLabelGap);
    facts.Margin = Scaled(kMargin);
    const TXLgDialogPlaces places = LanguageDialogPlaces(facts);
    if (facts.Languages) {
        lgLabel_->SetBounds(places.LanguageLabel);
        languageBox_->SetBounds(places.LanguageBox);
    }
    // Only the top changes here; the widths wait for ArrangeButtons, once the client area has its
    // size.
    for (TXButton* button : {installBtn_.data(), secondBtn_.data()})
        button->SetBounds(QRect(QPoint(button->x(), places.ButtonsTop), button->size()));
    TXClientArea* client = ClientArea();
    client->SetAreaSize(QSize(client->width(), places.ClientHeight));
    // Each button as wide as its caption needs, growing to the left.
    rows_.ArrangeButtons();
}

// The blank line makes two paragraphs in the wrapping label.
QString TXStartInstallDemoDlg::QuestionText() const {
    return Text(Texts::InstallOrTry) + QStringLiteral("\n\n") + Text(Texts::DemoLeavesNothing);
}

const char* TXStartInstallDemoDlg::InstallKey() const {
    return Texts::Install;
}

int TXStartInstallDemoDlg::SecondWidth() const {
    return kDemoButtonWidth;
}

const char* TXStartInstallDemoDlg::SecondKey() const {
    return Texts::RunDemo;
}

} // namespace XInstall
