#include "appframe/dialogs/about_form.h"

#include "appframe/app/kw_app.h"
#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/composer.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/panels.h"
#include "appframe/dialogs/about_product_frame.h"
#include "appframe/dialogs/help_about_texts.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/files/screen_metrics.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "host/application.h"

#include <QGuiApplication>

namespace XLoom {

X_DEFINE_CLASS(TXAboutFrm)

namespace {

// The fonts of the default text: the title in the 10-point bold interface font, the
// version one point smaller than the message font.
constexpr int kTitleFont = 5;
constexpr int kVersionFont = 2;

QString ProgramTitle() {
    const host::Application* app = host::Application::Current();
    const QString title = app ? app->Title() : QString();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

} // namespace

void TXAboutFrm::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    TXClientArea* client = ClientArea();
    client->SetDesignSize({360, 300});

    ActionPanel = MakeControl<TXPanel>(this, client, QStringLiteral("ActionPanel"));
    ActionPanel->SetBevelOuter(bvNone);
    ActionPanel->SetShowCaption(false);
    ActionPanel->SetAlign(alBottom);
    // As high as its buttons with their margins: what sizing the panel to them gives.
    ActionPanel->SetBounds(
        Scaled(QRect(0, 0, 360, kControlMargin + kButtonSize.height() + kControlGap)));
    const int gap = Scaled(kControlGap), top = Scaled(kControlMargin);

    CloseBtn = MakeControl<TXButton>(this, ActionPanel, QStringLiteral("CloseBtn"));
    CloseBtn->SetBounds(QRect(QPoint(), Scaled(kButtonSize)));
    CloseBtn->SetAlign(alRight);
    CloseBtn->SetAlignWithMargins(true);
    CloseBtn->SetMargins({gap, top, gap, gap});
    CloseBtn->SetCancel(true);
    CloseBtn->SetModalResult(1);

    // The updates button stands at the left as wide as its caption (at least a button's width),
    // rather than stretched over the whole row beside Close.
    UpdatesBtn = MakeControl<TXButton>(this, ActionPanel, QStringLiteral("UpdatesBtn"));
    UpdatesBtn->SetBounds(QRect(QPoint(), Scaled(kButtonSize)));
    UpdatesBtn->SetAlign(alLeft);
    UpdatesBtn->SetAlignWithMargins(true);
    UpdatesBtn->SetMargins({gap, top, 0, gap});
    ConnectGuarded(UpdatesBtn, &QPushButton::clicked, this, [this] { updatesBtnClick(); });

    // The product frame is designed at 96 dots per inch, as frames are, and scaled.
    ProductFrame = MakeControl<TXAboutProductFrm>(this, client, QStringLiteral("ProductFrame"));
    ProductFrame->Scale();
    if (XCore::ScreenMetrics().PixelsPerInchY > 96)
        ProductFrame->ProgramIcon->SetBounds(
            QRect(ProductFrame->ProgramIcon->Bounds().topLeft(), QSize(48, 48)));
}

void TXAboutFrm::InitializeLg() {
    TXCustomForm::InitializeLg();
    SetCaption(LgText(kTextAbout));
    if (UpdatesBtn) {
        UpdatesBtn->SetCaption(LgText(kTextCheckForUpdates));
        UpdatesBtn->resize(qMax(Scaled(kButtonSize.width()), UpdatesBtn->sizeHint().width()),
                           UpdatesBtn->height());
    }
    if (CloseBtn)
        CloseBtn->SetCaption(LgText(kTextClose));
}

void TXAboutFrm::ReadOptions(TXAboutDialogOptions* options) {
    SetClientWidth(Scaled(360));
    TXCustomAboutProductOptions* product = options ? options->ProductOptions() : nullptr;
    ProductFrame->ProgramIcon->SetImageObject(product ? product->GetIcon() : nullptr);
    if (options && options->ProductText)
        options->ProductText->Compose(*ProductFrame->ProductComposer);
    else
        composeDefaultText();
    ProductFrame->SetAlign(alTop);
    UpdatesBtn->setVisible(options && options->ShowUpdates());
    // A line of text longer than the designed width widens the window to show it whole.
    const int width = qMax(Scaled(360), textWidth());
    SetClientWidth(width);
    AlignLayoutOf(ActionPanel)->Realign();
    ClientArea()->SetAreaSize(QSize(width, ProductFrame->height() + ActionPanel->height()));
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

int TXAboutFrm::textWidth() const {
    // The composer's widest line from the group box's left edge, the same margin to its right
    // as the frame keeps on the left, and the frame's own right padding.
    const QWidget* box = ProductFrame->GroupBox1;
    return box->x() + ProductFrame->ProductComposer->GetMaxWidth() + Scaled(12) +
           (ProductFrame->width() - box->x() - box->width());
}

void TXAboutFrm::updatesBtnClick() {
    // Posted: the program's handler opens the news dialog once this click has returned.
    if (TXAppEngine* engine = GetAppEngine())
        engine->PostNotification(XCore::CreateNotification(
            host::Construct<XCore::TXActionAspect>(kActionNewsAndUpdates)));
}

} // namespace XLoom
