#include "setup/wizard/install_lg_dlg.h"

#include "setup/classes/language_wizard.h"
#include "setup/controls/image_control.h"
#include "setup/controls/labels.h"
#include "setup/controls/plain_controls.h"
#include "setup/controls/win_data.h"
#include "setup/wizard/install_texts.h"
#include "setup/wizard/lg_combo_box.h"

#include "appframe/forms/client_area.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/form_metrics.h"

#include <QFontMetrics>

namespace XInstall {

X_DEFINE_CLASS(TXInstallLgDlg)
X_DEFINE_CLASS(TXStartInstallDemoDlg)

using namespace XLoom;
namespace Texts = InstallTexts;

namespace {

// Designed at 96 dots per inch: the picture at the left, the texts beside it.
constexpr int kClientWidth = 380;
constexpr int kMargin = 12;
constexpr int kTextLeft = kMargin + 48 + kMargin;
constexpr int kTextWidth = kClientWidth - kTextLeft - kMargin;

QString Text(const char* key) {
    return LgText(QLatin1String(key));
}

TXButton* buttonNamed(const QWidget* form, const char* name) {
    return dynamic_cast<TXButton*>(form->findChild<QWidget*>(QLatin1String(name)));
}

} // namespace

void TXInstallLgDlg::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    TXClientArea* client = ClientArea();
    client->SetDesignSize(QSize(kClientWidth, 140));

    image_ = MakeControl<TXImage>(this, client, QStringLiteral("XImage1"));
    image_->SetStretch(true);
    image_->SetResample(true);
    image_->SetWantedSize(Scaled(48));
    image_->SetSkinImages(WinData()->QuestionImages());
    client->Place(image_, {kMargin, kMargin, 48, 48});

    question_ = MakeControl<TXLabel>(this, client, QStringLiteral("QuestionLabel"));
    question_->SetAutoSize(false);
    question_->SetWordWrap(true);
    question_->SetMinimizeType(miHeight);
    client->Place(question_, {kTextLeft, kMargin, kTextWidth, kLabelHeight});
    lgLabel_ = MakeControl<TXLabel>(this, client, QStringLiteral("LgLabel"));
    lgLabel_->SetAutoSize(false);
    client->Place(lgLabel_, {kTextLeft, 60, kTextWidth, kLabelHeight});
    languageBox_ = MakeControl<TXLgComboBox>(this, client, QStringLiteral("LanguageBox"));
    client->Place(languageBox_, {kTextLeft, 78, kTextWidth, kEditHeight});

    const auto button = [&](const char* name, int result) {
        auto* b = MakeControl<TXButton>(this, client, QLatin1String(name));
        b->SetModalResult(result);
        return b;
    };
    TXButton* install = button("InstallBtn", 1);
    install->SetDefault(true);
    TXButton* second = button(SecondName(), SecondResult());
    if (SecondResult() == 2)
        second->SetCancel(true);
    language_ = std::make_unique<TXLgSubscription>([this] { InitializeLg(); });
    InitializeLg();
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
    if (!question_)
        return;
    question_->SetCaption(QuestionText());
    lgLabel_->SetCaption(Text(Texts::Language));
    buttonNamed(this, "InstallBtn")->SetCaption(Text(InstallKey()) + InstallSuffix());
    buttonNamed(this, SecondName())->SetCaption(Text(SecondKey()));
    arrange();
}

void TXInstallLgDlg::FillLanguages() {
    languageBox_->Fill();
    const bool several = InstallerLgWizard().VisibleLanguages().Count() > 1;
    lgLabel_->setVisible(several);
    languageBox_->setVisible(several);
    arrange();
}

void TXInstallLgDlg::arrange() {
    TXClientArea* client = ClientArea();
    const int gap = Scaled(8);
    int top = std::max(question_->geometry().bottom(), image_->geometry().bottom()) + 1 + gap;
    if (!languageBox_->isHidden()) {
        lgLabel_->SetBounds(
            QRect(Scaled(kTextLeft), top, Scaled(kTextWidth), Scaled(kLabelHeight)));
        top += lgLabel_->height() + Scaled(2);
        languageBox_->SetBounds(
            QRect(Scaled(kTextLeft), top, Scaled(kTextWidth), languageBox_->sizeHint().height()));
        top += languageBox_->height() + gap;
    }
    // The buttons at the right, each as wide as its caption needs.
    int right = client->width() - Scaled(kMargin);
    for (const char* name : {SecondName(), "InstallBtn"}) {
        auto* b = buttonNamed(this, name);
        const int width =
            std::max(Scaled(kButtonSize.width()),
                     QFontMetrics(b->font()).horizontalAdvance(b->text()) + Scaled(2 * 10));
        b->SetBounds(QRect(right - width, top + gap, width, Scaled(kButtonSize.height())));
        right -= width + Scaled(kControlGap);
    }
    client->SetAreaSize(
        QSize(client->width(), top + gap + Scaled(kButtonSize.height()) + Scaled(kMargin)));
}

QString TXStartInstallDemoDlg::QuestionText() const {
    return Text(Texts::InstallOrTry) + QStringLiteral("\n\n") + Text(Texts::DemoLeavesNothing);
}

const char* TXStartInstallDemoDlg::InstallKey() const {
    return Texts::Install;
}

const char* TXStartInstallDemoDlg::SecondKey() const {
    return Texts::RunDemo;
}

} // namespace XInstall
