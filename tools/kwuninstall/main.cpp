// kwuninstall: removes an installation by undoing its uninstall log.
//
//   kwuninstall /file:"LOG"
//
// Without "/file:" an open dialog asks for the log. Exit status: 0 when every step of the
// log was undone, 1 when no log was loaded (or the dialog was cancelled), 2 when some steps
// could not be undone (they stay in the loaded log; the log file itself is gone).
#include "setup/classes/language_wizard.h"
#include "setup/engine/uninstall_engine.h"
#include "setup/script/script_filers.h"

#include "host/owned.h"

#include <QApplication>

QByteArray BuiltInInstallerLanguage();

using namespace XInstall;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kwuninstall"));
    TXLgWizard& languages = InstallerLgWizard();
    languages.AppID = kSetupLanguageAppID;
    languages.AppVer = kSetupLanguageAppVer;
    languages.AddLanguage(BuiltInInstallerLanguage());
    languages.SelectLanguage(0);
    RegisterScriptClasses();

    host::Owned<TXCustomUninstallEngine> engine(host::Construct<TXCustomUninstallEngine>(nullptr));
    engine->Run();
    if (!engine->Uninstalled())
        return 1;
    return engine->Log()->Items().Count() == 0 ? 0 : 2;
}
