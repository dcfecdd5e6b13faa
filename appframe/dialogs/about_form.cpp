#include "appframe/dialogs/about_form.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/panels.h"
#include "appframe/dialogs/about_product_frame.h"
#include "appframe/dialogs/help_about_texts.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "core/errors/exception_report.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "host/application.h"

#include <QGuiApplication>

namespace XLoom {

X_DEFINE_CLASS(TXAboutFrm)

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 6;
// The buttons' own top margin (the default of every control) above them.
constexpr int kButtonTop = 3;

// The fonts of the default text: the title in the 10-point bold interface font, the
// version one point smaller than the message font.
constexpr int kTitleFont = 5;
constexpr int kVersionFont = 2;

QString ProgramTitle() {
    const host::Application* app = host::Application::Current();
    const QString title = app ? app->Title() : QString();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

template <typename F> void Guarded(F&& handler) {
    try {
        handler();
    } catch (...) {
        XCore::ReportException(std::current_exception());
    }
}

} // namespace

void TXAboutFrm::InitializeForm() {
    new TXAlignLayout(this);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(300);

    // Built at 96 dots per inch, then scaled to the screen with the product frame.
    ActionPanel =
        host::Construct<TXPanel>(static_cast<host::Component*>(this), static_cast<QWidget*>(this));
    ActionPanel->setObjectName(QStringLiteral("ActionPanel"));
    ActionPanel->SetBevelOuter(bvNone);
    ActionPanel->SetShowCaption(false);
    ActionPanel->SetAlign(alBottom);
    // As high as its buttons with their margins: what sizing the panel to them gives.
    ActionPanel->SetBounds(QRect(0, 0, 360, kButtonTop + kButtonHeight + kGap));

    CloseBtn = host::Construct<TXButton>(static_cast<host::Component*>(this),
                                         static_cast<QWidget*>(ActionPanel));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->SetBounds(QRect(0, 0, kButtonWidth, kButtonHeight));
    CloseBtn->SetAlign(alRight);
    CloseBtn->SetAlignWithMargins(true);
    CloseBtn->SetMargins({kGap, kButtonTop, kGap, kGap});
    CloseBtn->SetCancel(true);
    CloseBtn->SetModalResult(1);

    UpdatesBtn = host::Construct<TXButton>(static_cast<host::Component*>(this),
                                           static_cast<QWidget*>(ActionPanel));
    UpdatesBtn->setObjectName(QStringLiteral("UpdatesBtn"));
    UpdatesBtn->SetAlign(alClient);
    UpdatesBtn->SetAlignWithMargins(true);
    UpdatesBtn->SetMargins({kGap, kButtonTop, 0, kGap});
    connect(UpdatesBtn, &QPushButton::clicked, this,
            [this] { Guarded([this] { updatesBtnClick(); }); });

    ProductFrame = host::Construct<TXAboutProductFrm>(static_cast<host::Component*>(this),
                                                      static_cast<QWidget*>(this));
    ProductFrame->setObjectName(QStringLiteral("ProductFrame"));

    const int ppi = XCore::ScreenMetrics().PixelsPerInchY;
    ScaleControlTree(ActionPanel, ppi, 96);
    ProductFrame->Scale();
    if (ppi > 96)
        ProductFrame->ProgramIcon->SetBounds(
            QRect(ProductFrame->ProgramIcon->pos(), QSize(48, 48)));
    AlignLayoutOf(this)->Realign();
}

void TXAboutFrm::InitializeLg() {
    TXCustomForm::InitializeLg();
    SetCaption(LgText(kTextAbout));
    if (UpdatesBtn)
        UpdatesBtn->SetCaption(LgText(kTextCheckForUpdates));
    if (CloseBtn)
        CloseBtn->SetCaption(LgText(kTextClose));
}

void TXAboutFrm::ReadOptions(TXAboutDialogOptions* options) {
    SetClientWidth(XCore::ScaleDPI(360));
    TXCustomAboutProductOptions* product = options ? options->ProductOptions() : nullptr;
    ProductFrame->ProgramIcon->SetImageObject(product ? product->GetIcon() : nullptr);
    if (options && options->ProductText)
        options->ProductText->Compose(*ProductFrame->ProductComposer);
    else
        composeDefaultText();
    ProductFrame->SetAlign(alTop);
    UpdatesBtn->setVisible(options && options->ShowUpdates());
    AlignLayoutOf(ActionPanel)->Realign();
    SetClientHeight(ProductFrame->height() + ActionPanel->height());
    AlignLayoutOf(this)->Realign();
}

void TXAboutFrm::composeDefaultText() {
    ProductFrame->ProductComposer->Reset()
        .Add(TXComposableLabel::CreateWithFont(ProgramTitle(), InterfaceFont(kTitleFont).Font))
        .NewLine()
        .NewLineSmall()
        .Add(TXComposableLabel::CreateWithFont(LgText(kTextVersion) + QStringLiteral(": ") +
                                                   GetAppVersionText(),
                                               InterfaceFont(kVersionFont).Font))
        .NewLineLarge()
        .NewLineLarge()
        .EndCompose();
}

void TXAboutFrm::updatesBtnClick() {
    // Posted: the program's handler opens the news dialog once this click has returned.
    if (TXAppEngine* engine = GetAppEngine())
        engine->PostNotification(XCore::CreateNotification(
            host::Construct<XCore::TXActionAspect>(kActionNewsAndUpdates)));
}

} // namespace XLoom
