#pragma once
// The program's main data module: it assembles the language, the settings, the skin, the
// recovery engine (whose view builds the wizard window) and the online client, and answers
// the application-wide actions that are not part of the page flow: help, about, news, the
// support page and the licence text. Main thread only.
#include "core/base/component.h"
#include "core/messaging/observable_interfaces.h"

#include <QByteArray>
#include <functional>
#include <memory>

namespace XLoom {
class TXAboutDialog;
class TXAppWizard;
class TXHelpDialog;
class TXNetEngine;
class TXNetTocDialog;
class IXComposer;
} // namespace XLoom

namespace XQV {

class IXQVIni;
class IXQVSkin;
class TXCustomQVSkinData;
class TXKVTEngine;
class TXKVTIni;

// The application ids the program's language containers are made for.
constexpr quint32 kProgramAppID = 7000;
constexpr quint32 kProgramAppVersion = 500;
// The settings key below the current user's registry store.
inline const QString kSettingsKey = QStringLiteral("Software\\Velmora\\KVT7\\");
// The about window's links to the support page and the licence (help, about and the news
// come as the framework's own action ids).
enum TXProgramAction : int32_t {
    paSupport = -220,
    paLicence = -230,
};
// The maker's pages that the about window links to.
inline const QString kMakerSite = QStringLiteral("https://www.velmora.example/");
inline const QString kSupportPage = QStringLiteral("https://www.velmora.example/support/");

// Makes the recovery engine from the settings and the skin; the program's own makes the
// engine whose view builds the wizard window.
using TXEngineFactory = std::function<TXKVTEngine*(IXQVIni* ini, IXQVSkin* skin)>;
// Opens a document or web address with the desktop's opener.
using TXDocumentOpener = std::function<bool(const QString& address)>;

class TUniQ : public XCore::TXComponent {
    X_OBJECT(TUniQ, XCore::TXComponent)
public:
    // What the module is built from; set before it is made (see CreateUniQ).
    struct TXSetup {
        // The built-in language container.
        std::shared_ptr<const QByteArray> Language;
        TXEngineFactory MakeEngine;
        TXDocumentOpener OpenDocument;
    };

    XLoom::TXAppWizard* AppWiz = nullptr;
    XLoom::TXAboutDialog* AboutDlg = nullptr;
    XLoom::TXHelpDialog* LicenseDlg = nullptr;
    XLoom::TXHelpDialog* HelpDlg = nullptr;
    XLoom::TXNetEngine* NetEngine = nullptr;
    XLoom::TXNetTocDialog* TocDlg = nullptr;
    TXKVTIni* Ini = nullptr;
    TXKVTEngine* Engine = nullptr;
    TXCustomQVSkinData* SkinData() const { return skinData_; }

    // The main window's composer panel: the share buttons.
    static void ComposeMain(XLoom::IXComposer& composer);
    // The about window's text: title, purpose, version, copyright, the maker's site, the
    // support and licence links.
    void ComposeAbout(XLoom::IXComposer& composer) const;
    // The installer asked the program to end: the main form is closed through its close
    // query; without a main form the application is told to quit.
    void AppWizTerminate(host::Object* sender);
    void ActionRequested(XCore::IXNotification* notification);
    // The licence and help documents and the about composition in the current language.
    void InitializeLg();

protected:
    explicit TUniQ(host::Component* owner, TXSetup setup);
    // The module's creation steps (its OnCreate).
    void AfterConstruction() override;
    // Saves the settings, drops the subscriptions and frees the engine (its OnDestroy).
    void BeforeDestruction() override;

private:
    void dataModuleCreate();
    // The news window as the data module is designed: a centred dialog in the form skin,
    // with the news in their groups.
    void setUpNewsWindow();
    void dataModuleDestroy();
    void showNoFiles();
    void requestNews();

    TXSetup setup_;
    TXCustomQVSkinData* skinData_ = nullptr;
    XCore::Ref<XCore::IXObserverKeeper> actions_;
    bool created_ = false;
};

// Makes the main data module (its creation steps run now).
TUniQ* CreateUniQ(host::Component* owner, TUniQ::TXSetup setup);

} // namespace XQV
