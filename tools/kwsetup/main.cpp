// kwsetup: the installer. Its payload (the install script, the program's files and the
// languages) follows the program in its own file, where the trailer says.
//
//   kwsetup [/file:"PAYLOAD"] [/start:OFFSET] [/lg:ID] [/admin]
//
// "/file:" reads the payload from another file (at the same offset unless "/start:" gives
// one; "*" reads none), "/start:0" without "/file:" reads the file beside the installer
// named like it with the extension ".0", "/lg:" chooses the language. Exit status: 0 when
// the run installed (or the demo ran), 1 otherwise. A FIFO, device or folder in the place of
// the user's folder list ends the run with a message before anything reads it.
//
// Without a screen (Qt's offscreen or minimal platform) nobody could answer a window: every
// message goes to standard error, and a payload that loads ends with the message that the
// wizard needs a screen, status 1.
#include "setup/base/payload_trailer.h"
#include "setup/base/screen_presence.h"
#include "setup/classes/language_texts.h"
#include "setup/controls/win_data.h"
#include "setup/engine/start_setup.h"
#include "setup/script/script_filers.h"
#include "setup/wizard/install_dialogs.h"

#include "appframe/skin/skin_startup.h"
#include "core/app/startup.h"
#include "core/base/component.h"
#include "host/owned.h"

#include <QApplication>

QByteArray BuiltInInstallerLanguage();

using namespace XInstall;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Setup"));
    RegisterScriptClasses();
    StartupWinData();
    // Message boxes show the skin's standard pictures (error, question, warning).
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());
    if (HasScreen())
        SetInstallDialogs(InstallWizardDialogs());
    else
        SetInstallDialogs({{}, {}, [](TXInstallEngine&) {
                               ShowInstallMessage(LgText(QStringLiteral("ymgvkzxcuhdp")),
                                                  LgText(QStringLiteral("yckqpmvtpmwq")), miError);
                               return false;
                           }});
    host::Owned<XCore::TXComponent> application(host::Construct<XCore::TXComponent>(nullptr));
    TXInstallEngine* engine = StartSetup(application.get(), BuiltInInstallerLanguage());
    InstallRunState().PayloadOffset = PackagedPayloadOffset(engine->OwnFile);
    const int status = QApplication::exec();
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
    ShutdownWinData();
    return status;
}
