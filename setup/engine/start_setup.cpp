/*
 * Builds the engine and the data module, passes the built-in language through the module's stream
 * to the language wizard, and leaves the engine's start to a timer.
 */
#include "setup/engine/start_setup.h"

#include "setup/base/xwin_utils.h"
#include "setup/classes/language_wizard.h"

#include <QGuiApplication>

namespace XInstall {

X_DEFINE_CLASS(TData)

void TData::AfterConstruction() {
    XCore::TXComponent::AfterConstruction();
    lgStream_ = host::Construct<TXStoredStream>(this);
}

TXInstallEngine* StartSetup(host::Component* owner, const QByteArray& builtInLanguage) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
    auto* engine = host::Construct<TXInstallEngine>(owner);
    engine->optStandalone = true;
    auto* data = host::Construct<TData>(owner);
    // The bytes must be in the stream before AddLanguage reads them, and a language added before
    // index 0 is selected.
    data->lgStream()->Data()->DataStream()->WriteBuffer(builtInLanguage.constData(),
                                                        builtInLanguage.size());
    TXLgWizard& wizard = InstallerLgWizard();
    wizard.AppID = kSetupLanguageAppID;
    wizard.AppVer = kSetupLanguageAppVer;
    wizard.AddLanguage(data->lgStream()->Data()->DataStream()->Data());
    wizard.SelectLanguage(0);
    // The call holds a plain pointer, so the engine must outlive the delay.
    StartTimerCall(50, [engine] { engine->Run(); });
    return engine;
}

} // namespace XInstall
