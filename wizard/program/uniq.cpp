/*
 * Builds the program's long-lived parts in a fixed order and takes them down again. Construction
 * only stores the setup; dataModuleCreate then makes the dialogs, applies the language, loads the
 * settings and hands settings and skin to the engine factory, which needs both. From then on the
 * module reacts to callbacks: actions reach ActionRequested, a language change reaches
 * InitializeLg, and the engine's hook reaches showNoFiles. The created_ flag joins the two ends,
 * so that dataModuleDestroy undoes only a creation that ran to its end.
 */
#include "wizard/program/uniq.h"

#include "appframe/app/app_services.h"
#include "appframe/app/kw_app.h"
#include "appframe/controls/command_frame.h"
#include "appframe/controls/composable_frame.h"
#include "appframe/controls/composer.h"
#include "appframe/dialogs/about_dialog.h"
#include "appframe/dialogs/help_dialog.h"
#include "appframe/forms/message_box.h"
#include "appframe/language/app_wizard.h"
#include "appframe/language/language.h"
#include "appframe/skin/interface_fonts.h"
#include "core/app/core_app.h"
#include "core/messaging/action_subscriptions.h"
#include "core/messaging/aspects.h"
#include "host/registry.h"
#include "online/client_service.h"
#include "online/dialogs/net_download_dialog.h"
#include "online/dialogs/toc_dialog.h"
#include "online/net_engine.h"
#include "online/servers.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/failure_texts.h"
#include "wizard/dialogs/cluster_error_dialog.h"
#include "wizard/program/uniq_texts.h"
#include "wizard/share/kvt_share_frame.h"
#include "wizard/skin/orange_kvt_skin_data.h"
#include "wizard/view/kvt_engine.h"

#include <QApplication>
#include <QWidget>

namespace XQV {

X_DEFINE_CLASS(TUniQ)

namespace {

// The no-files message as the engine holds it: a counted reference that the module hands on.
class TXNoFilesHook : public XCore::TXManagedObject, public IXQVHook {
    X_OBJECT(TXNoFilesHook, XCore::TXManagedObject)
public:
    // The function must hold a callable, since Execute calls it unchecked and an empty
    // std::function throws.
    explicit TXNoFilesHook(std::function<void()> run) : TXManagedObject(1), run_(std::move(run)) {}
    // The interface's counting calls are passed on to the managed object's own, so that references
    // taken through IXQVHook and through the class share one count.
    int32_t _AddRef() override { return TXManagedObject::_AddRef(); }
    int32_t _Release() override { return TXManagedObject::_Release(); }
    void Execute() override { run_(); }

private:
    std::function<void()> run_;
};
X_DEFINE_CLASS(TXNoFilesHook)

XLoom::TXComposableLabel labelIn(const QString& text, int font) {
    return XLoom::TXComposableLabel::CreateWithFont(text, XLoom::InterfaceFont(font).Font);
}

} // namespace

TUniQ::TUniQ(host::Component* owner, TXSetup setup)
    : XCore::TXComponent(owner), setup_(std::move(setup)) {}

// The base class's step comes first here and last in BeforeDestruction, so the module's parts
// exist only while the base component is fully set up.
void TUniQ::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    dataModuleCreate();
}

void TUniQ::BeforeDestruction() {
    dataModuleDestroy();
    XCore::TXComponent::BeforeDestruction();
}

void TUniQ::dataModuleCreate() {
    AppWiz = host::Construct<XLoom::TXAppWizard>(this);
    AppWiz->AllowReadOnly = false;
    AppWiz->OnTerminate = host::NotifyEvent(this, &TUniQ::AppWizTerminate);
    AboutDlg = host::Construct<XLoom::TXAboutDialog>(this);
    LicenseDlg = host::Construct<XLoom::TXHelpDialog>(this);
    HelpDlg = host::Construct<XLoom::TXHelpDialog>(this);
    NetEngine = host::Construct<XLoom::TXNetEngine>(this);
    // The engine's jobs show their progress in the online services' download window.
    NetEngine->DownloadDialogClass = &XLoom::TXNetDownloadDialog::StaticClass();
    TocDlg = host::Construct<XLoom::TXNetTocDialog>(this);
    setUpNewsWindow();

    // Without an application engine there is nothing to subscribe to, and ActionRequested is not
    // connected. The subscription is kept in actions_ and dropped by clearing it.
    if (XCore::TXAppEngine* engine = XLoom::GetAppEngine())
        XCore::SubscribeActionAspect(engine, XCore::TXNotifyEvent(this, &TUniQ::ActionRequested),
                                     actions_);

    // The ids are set before the container is added and applied, because language containers are
    // made for a particular application id and version.
    AppWiz->AppID = kProgramAppID;
    AppWiz->AppVer = kProgramAppVersion;
    if (setup_.Language)
        AppWiz->AddLanguage(setup_.Language);
    AppWiz->ApplyLanguage();

    // Missing or unreadable settings leave the defaults: the reset comes first.
    Ini = host::Construct<TXKVTIni>(this);
    Ini->ResetAndLoadFromRegistry(kSettingsKey);
    // A registry problem is only logged; the start goes on with the values that the reset gave.
    if (const auto problem = host::Registry::ReadProblem(host::RegistryHive::CurrentUser))
        qWarning("corvel: the saved settings are not used: %s",
                 qPrintable(host::RegistryProblemText(problem)));

    skinData_ = host::Construct<TXOrangeKVTSkinData>(this);
    // The window applies it while the engine builds it.
    skinData_->GetComposeMethods()->Add(QStringLiteral("Main"), &TUniQ::ComposeMain);
    // A factory in the setup replaces the program's own engine. Either one must return an engine,
    // because the next statement uses the result unchecked.
    const TXEngineFactory make = setup_.MakeEngine ? setup_.MakeEngine : &CreateKVTEngine;
    Engine = make(Ini, skinData_);
    Engine->NoFilesHook =
        XCore::Ref<IXQVHook>(host::Construct<TXNoFilesHook>([this] { showNoFiles(); }));

    // requestNews later fetches this service back by its type to hand it to the news download.
    XLoom::RegisterAppService(XLoom::AppServiceManager(),
                              host::Construct<XLoom::TXAppClientService>());
    // The read-error question of an image copy, and the failure texts the work reports.
    BindClusterErrorDialog();
    SetFailureTextLookup([](uint32_t id) { return XLoom::LgText(id); });

    // InitializeLg uses the licence, help and about dialogs unchecked, so the subscription has to
    // come after they are made.
    XLoom::SubscribeLgChange(XCore::TXAnyProcedure(this, &TUniQ::InitializeLg), this);
    // Set as the last step: if an earlier one throws, the teardown finds false and leaves the
    // saved settings as they were.
    created_ = true;
}

void TUniQ::setUpNewsWindow() {
    TocDlg->SetOptSilentError(false);
    TocDlg->SetOptAlwaysRearrange(false);
    XLoom::TXFormStyle* style = TocDlg->XStyle();
    style->SetSkinDataName(QStringLiteral("Form"));
    style->SetBorderStyle(XLoom::bsDialog);
    style->SetPosition(XLoom::poScreenCenter);
    style->SetDefaultMonitor(XLoom::dmActiveForm);
    style->SetOptShowTaskBar(true);
    TocDlg->SetCustomTag(0);
    TocDlg->SetDlgWidth(0);
    TocDlg->SetDlgHeight(0);
    // The news come in their groups, each under its title.
    TocDlg->SetOptShowGroups(true);
    TocDlg->SetOptSaveLog(false);
    TocDlg->SetOptShowEmpty(false);
    // One window object serves every news request and is freed in dataModuleDestroy, so it has to
    // outlive its closing.
    TocDlg->SetFreeDlg(false);
}

void TUniQ::dataModuleDestroy() {
    if (!created_)
        return;
    // Cleared at once, so that a second call returns early instead of saving and freeing again.
    created_ = false;
    // Saved while the settings and the engine both still exist; what changes in Ini after this
    // line is not written here.
    Ini->SaveToRegistry(kSettingsKey);
    actions_ = nullptr;
    XLoom::UnsubscribeLgChange(XCore::TXAnyProcedure(this, &TUniQ::InitializeLg), this);
    SetFailureTextLookup({});
    // The news window goes before the network engine whose job it may be waiting for.
    std::exchange(TocDlg, nullptr)->Free();
    if (Engine) {
        // The hook's function holds a bare pointer to this module, so the engine lets go of it
        // before its own destruction starts.
        Engine->NoFilesHook = nullptr;
        // The member becomes null before Free runs, so code reached during the engine's
        // destruction sees no engine rather than one half destroyed.
        std::exchange(Engine, nullptr)->Free();
    }
}

// Runs again on each language change: it replaces the licence caption and both documents, reading
// them anew from the current language.
void TUniQ::InitializeLg() {
    LicenseDlg->Options()->SetCaption(XLoom::LgText(utLicence));
    const auto loadDocument = [](XLoom::TXHelpDialog* dialog, const char* item) {
        const QByteArray rtf = XLoom::GlobalLg()->GetBinary(QLatin1String(item));
        host::MemoryStream stream(rtf);
        dialog->Data()->LoadFromStream(QStringLiteral(".rtf"), &stream);
    };
    loadDocument(LicenseDlg, "kvtlicense");
    loadDocument(HelpDlg, "kvthelp");
    // Only a callback is stored here; the words are looked up when ComposeAbout runs. It holds
    // this module's bare pointer, so the text must not be composed after the module is gone.
    AboutDlg->Options()->ProductText = std::make_shared<XLoom::TXMethodComposable>(
        [this](XLoom::IXComposer& composer) { ComposeAbout(composer); });
    AboutDlg->Options()->SetShowUpdates(true);
}

void TUniQ::ComposeMain(XLoom::IXComposer& composer) {
    // The composer receives a factory, not a finished frame: each call of the lambda makes a new
    // share frame, without naming an owner for it.
    composer.Reset().Add(XLoom::TXComposableFrame(
        [] { return static_cast<QWidget*>(host::Construct<TXKVTShareFrm>()); }));
}

void TUniQ::ComposeAbout(XLoom::IXComposer& composer) const {
    using XLoom::LgText;
    using XLoom::TXComposableLabel;
    using XLoom::TXComposableLinkLabel;
    // The support and licence links carry action ids that ActionRequested answers, while the web
    // site link carries its address itself. A new link with an id needs a case there too.
    composer.Reset()
        .Add(labelIn(QStringLiteral("Velmora Corvello\u2122"), 5))
        .NewLine()
        .NewLineSmall()
        .Add(labelIn(QStringLiteral("for damaged Memory Cards"), 2))
        .Add(labelIn(QStringLiteral("(") + LgText(utVersion) + QStringLiteral(": ") +
                         XLoom::GetAppVersionText() + QStringLiteral(")"),
                     2))
        .NewLine()
        .NewLine()
        .Add(TXComposableLabel(QStringLiteral("\u00a9 2026 Velmora. All rights reserved.")))
        .Add(TXComposableLinkLabel::CreateWithURL(QStringLiteral("Velmora, ") + LgText(utWebSite),
                                                  kMakerSite))
        .NewLine()
        .NewLine()
        .Add(TXComposableLinkLabel(LgText(utSupport), paSupport))
        .Add(TXComposableLabel(QStringLiteral(" / ")))
        .Add(TXComposableLinkLabel(LgText(utLicence), paLicence))
        .NewLineLarge()
        .NewLine()
        .EndCompose();
}

void TUniQ::ActionRequested(XCore::IXNotification* notification) {
    // A notification without an action aspect gives null and is ignored; an action with no case
    // below is passed over silently.
    const auto* action = XCore::AspectOf<XCore::TXActionAspect>(notification);
    if (!action)
        return;
    switch (action->Action) {
    case XCore::xaHelp:
        HelpDlg->Execute();
        break;
    case XCore::xaAbout:
        AboutDlg->Execute();
        break;
    case XLoom::kActionNewsAndUpdates:
        requestNews();
        break;
    case paSupport:
        // The opener is optional in the setup; calling an empty one would throw, so without it the
        // support link does nothing.
        if (setup_.OpenDocument)
            setup_.OpenDocument(kSupportPage);
        break;
    case paLicence:
        LicenseDlg->Execute();
        break;
    default:
        break;
    }
}

void TUniQ::requestNews() {
    TocDlg->SetOptShowEmpty(false);
    // The engine, the keys and the empty-list option are set on every request, so the download
    // does not depend on what an earlier one left in the window or the service.
    TocDlg->SetEngine(NetEngine);
    // The keys name this program to the server, whatever another part set before.
    if (auto* service = XLoom::AppServiceManager()->Get<XLoom::TXAppVersionService>()) {
        service->AppKey = QStringLiteral("kvt");
        service->ReleaseKey = QStringLiteral("kw");
    }
    TocDlg->DownloadToc(XLoom::DefaultServers(),
                        XLoom::AppServiceManager()->Get<XLoom::TXAppClientService>(), QString());
}

void TUniQ::AppWizTerminate(host::Object*) {
    // Closing can be refused by the form, and then the program keeps running; the forced end below
    // is only for the case with no main form.
    if (QWidget* form = XLoom::ApplicationMainForm()) {
        form->close();
        return;
    }
    // The application is marked as terminated before the loop is told to quit, so that running
    // work is already stopping when the loop ends.
    XLoom::TerminateApp();
    QApplication::quit();
}

void TUniQ::showNoFiles() {
    // The text is looked up at the moment of showing, so the message follows a language change
    // made since the hook was installed.
    XLoom::XMessageBox(XLoom::LgText(utNoFiles), QString(), XLoom::TXMessageIcon(32515), 1,
                       &XLoom::MakeCommandFrame<XLoom::TXCmdOK>);
}

TUniQ* CreateUniQ(host::Component* owner, TUniQ::TXSetup setup) {
    return host::Construct<TUniQ>(owner, std::move(setup));
}

} // namespace XQV
