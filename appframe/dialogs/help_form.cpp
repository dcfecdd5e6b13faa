#include "appframe/dialogs/help_form.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/dialogs/help_about_texts.h"
#include "appframe/language/button_texts.h"
#include "appframe/language/language.h"
#include "appframe/richedit/rich_text_links.h"
#include "core/container/stream_object.h"
#include "core/errors/exception_report.h"
#include "core/files/kw_system.h"
#include "core/files/screen_metrics.h"
#include "host/property_info.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXHelpDialogOptions)
X_DEFINE_CLASS(TXHelpFrm)

void TXHelpDialogOptions::DescribeProperties(host::PropertyList& list) {
    list.Add("Caption", &TXHelpDialogOptions::Caption, &TXHelpDialogOptions::SetCaption);
}

namespace {

// A place in the form's client area (inside the frame a skin paints), scaled to the screen.
QRect ClientPlace(const QWidget* form, int left, int top, int width, int height) {
    using XCore::ScaleDPI;
    return QRect(form->contentsRect().topLeft() + QPoint(ScaleDPI(left), ScaleDPI(top)),
                 QSize(ScaleDPI(width), ScaleDPI(height)));
}

} // namespace

void TXHelpFrm::InitializeForm() {
    new TXAlignLayout(this);
    SetPosition(poScreenCenter);
    SetClientWidth(XCore::ScaleDPI(584));
    SetClientHeight(XCore::ScaleDPI(414));

    HelpRichEdit = host::Construct<TXRichEdit>(static_cast<host::Component*>(this),
                                               static_cast<QWidget*>(this));
    HelpRichEdit->SetName(QStringLiteral("HelpRichEdit"));
    HelpRichEdit->SetReadOnly(true);
    HelpRichEdit->SetSelectionBar(false);
    // Tab moves inside the document, as the text control accepts tabs.
    HelpRichEdit->setTabChangesFocus(false);
    HelpRichEdit->OnURLClick = TXRichEditUrlClickEvent(this, &TXHelpFrm::HelpRichEditURLClick);
    HelpRichEdit->SetBounds(ClientPlace(this, 8, 8, 568, 367));
    HelpRichEdit->SetAnchors(akLeft | akTop | akRight | akBottom);

    CloseBtn =
        host::Construct<TXButton>(static_cast<host::Component*>(this), static_cast<QWidget*>(this));
    CloseBtn->SetName(QStringLiteral("CloseBtn"));
    CloseBtn->SetBounds(ClientPlace(this, 501, 383, 75, 23));
    CloseBtn->SetAnchors(akRight | akBottom);
    connect(CloseBtn, &QPushButton::clicked, this, [this] {
        try {
            closeBtnClick();
        } catch (...) {
            XCore::ReportException(std::current_exception());
        }
    });
}

void TXHelpFrm::InitializeLg() {
    TXCustomForm::InitializeLg();
    if (CloseBtn)
        CloseBtn->SetCaption(LgText(kTextClose));
}

void TXHelpFrm::ReadOptions(TXHelpDialogOptions* options) {
    const QString caption = options ? options->Caption() : QString();
    SetCaption(caption.isEmpty() ? LgText(kTextHelp) : caption);
}

void TXHelpFrm::ReadData(XCore::TXStreamObject* data) {
    if (!data) {
        HelpRichEdit->Clear();
        return;
    }
    host::Stream* stream = data->DataStream();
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
