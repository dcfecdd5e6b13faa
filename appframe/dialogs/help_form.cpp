/*
 * Builds and fills a window that shows one rich-text document above a Close button. InitializeForm
 * makes and anchors both controls, and ReadData and the link handling rely on it having run.
 * ReadData loads the document into the text control, while ReadOptions touches only the window's
 * title. A click on a link comes back through HelpRichEditURLClick, which passes the address to
 * the system object.
 */
#include "appframe/dialogs/help_form.h"

#include "appframe/controls/buttons.h"
#include "appframe/dialogs/help_about_texts.h"
#include "appframe/forms/client_area.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/richedit/rich_text_links.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "core/container/stream_object.h"
#include "core/files/kw_system.h"
#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXHelpDialogOptions)
X_DEFINE_CLASS(TXHelpFrm)

void TXHelpDialogOptions::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXHelpDialogOptions::Caption, &TXHelpDialogOptions::SetCaption);
}

namespace {

constexpr QSize kClientSize(584, 414);

} // namespace

void TXHelpFrm::InitializeForm() {
    SetPosition(poScreenCenter);
    TXClientArea* client = ClientArea();
    // The size comes before the controls, because their anchors are measured from the size the
    // area has when they are placed.
    client->SetDesignSize(kClientSize);

    HelpRichEdit = MakeControl<TXRichEdit>(this, client, QStringLiteral("HelpRichEdit"));
    HelpRichEdit->SetReadOnly(true);
    HelpRichEdit->SetSelectionBar(false);
    // Tab moves inside the document, as the text control accepts tabs.
    HelpRichEdit->setTabChangesFocus(false);
    HelpRichEdit->OnURLClick = TXRichEditUrlClickEvent(this, &TXHelpFrm::HelpRichEditURLClick);
    const int buttonTop = kClientSize.height() - kFormMargin - kButtonSize.height();
    // The document gets the height above the button less two margins, one at the top and one
    // between the two. Anchored on all four sides, it grows with the window while the button keeps
    // to the lower right corner.
    client->Place(HelpRichEdit,
                  {kFormMargin, kFormMargin, kClientSize.width() - 2 * kFormMargin,
                   buttonTop - kFormMargin - kFormMargin},
                  akLeft | akTop | akRight | akBottom);

    CloseBtn = MakeControl<TXButton>(this, client, QStringLiteral("CloseBtn"));
    client->Place(
        CloseBtn,
        {{kClientSize.width() - kFormMargin - kButtonSize.width(), buttonTop}, kButtonSize},
        akRight | akBottom);
    // Escape closes the help, as it closes the program's other dialogs.
    CloseBtn->SetCancel(true);
    ConnectGuarded(CloseBtn, &QPushButton::clicked, this, [this] { closeBtnClick(); });
}

void TXHelpFrm::InitializeLg() {
    TXCustomForm::InitializeLg();
    // Until InitializeForm has made the button there is nothing to caption.
    if (CloseBtn)
        CloseBtn->SetCaption(LgText(kTextClose));
}

void TXHelpFrm::ReadOptions(TXHelpDialogOptions* options) {
    // Missing options count as an empty caption, so both cases end at the language's default.
    const QString caption = options ? options->Caption() : QString();
    SetCaption(caption.isEmpty() ? LgText(kTextHelp) : caption);
}

void TXHelpFrm::ReadData(XCore::TXStreamObject* data) {
    if (!data) {
        HelpRichEdit->Clear();
        return;
    }
    host::Stream* stream = data->DataStream();
    // An earlier reading may have left the stream at its end; rewinding lets the same object be
    // shown again whole.
    stream->SetPosition(0);
    HelpRichEdit->Lines()->LoadFromStream(stream);
}

void TXHelpFrm::HelpRichEditURLClick(host::Object*, const QString& urlText, TXMouseButton button) {
    // The document comes from a language file, which anyone may replace: only web and mail
    // addresses are opened.
    if (button != mbLeft || !IsOpenableLink(urlText))
        return;
    XCore::TXKWSystem* system = XCore::KWSystem();
    if (!system)
        return;
    if (urlText.contains(QLatin1String("mailto:"), Qt::CaseInsensitive))
        system->SendMail(urlText.trimmed());
    else
        system->OpenDocument(urlText.trimmed());
}

void TXHelpFrm::closeBtnClick() {
    done(1);
}

} // namespace XLoom
