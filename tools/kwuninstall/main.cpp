// kwuninstall: removes an installation by undoing its uninstall log.
//
//   kwuninstall /file:"LOG"
//
// Without "/file:" an open dialog asks for the log (none without a screen). The log is
// undone only as far as it names its installation's own places (setup/engine/log_guard.h):
// a step outside them is refused, and the places refused are shown in one message at the
// end (on standard error without a screen). The log file is deleted by its own step, the
// last of the log and so the first undone: it is gone after every run that loaded a log
// lying in its own folder, also when other steps were refused or failed; a log that does
// not lie in its own folder undoes nothing and stays.
//
// Exit status: 0 when every step of the log was undone, 1 when no log was loaded (a missing
// or damaged file, or the dialog cancelled), 2 when some steps were refused or could not be
// undone.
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
