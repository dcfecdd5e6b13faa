// kwuninstall: removes an installation by undoing its uninstall log.
//
//   kwuninstall /file:"LOG"
//
// Without "/file:" an open dialog asks for the log (none without a screen); a relative LOG is
// taken from the current folder. The log is read once, from the regular file of the user's at
// that path itself (never through a link there, never waiting on a FIFO). It is honoured only
// where its installation put it (setup/engine/log_guard.h): its path is written in its cleaned
// form, the uninstall entry of the list of installed programs names this very file and
// records the folder of the program the log names as the installation's, no link lies
// between that folder and the log, and the folder is one an installation may own. Any other
// log (one that came in an unpacked archive, one moved, one edited to claim another folder,
// one no entry names) undoes nothing and stays, and a message with its path says why; so
// does a log when the settings store that lists the entries cannot be read, or is not the
// user's alone (a folder or file of someone else's, or a link, in its place: the message names
// it and says why). The one log that no entry names and that is finished all the same is
// what an uninstallation ended right after removing its entry leaves: it holds nothing but
// the deletes of the uninstaller, of the log and of their folders, and it is finished by the
// uninstaller it names (or by any, once that one is gone). An honoured log
// is undone only as far as it names its installation's own places: a step outside them is
// refused. The steps that let the uninstallation run again wait until everything else is
// undone: the entry of the list of installed programs that names the log, the log's own
// delete, the uninstaller's and those of the folders holding them; steps that failed are
// tried once more first, as the deletes may have made room. When a step still fails for a
// cause that may pass (a settings file that cannot be written, a full disk, a read-only
// file system, a settings file that cannot be read whole), the entry, the uninstaller and
// the log stay, the log rewritten to hold exactly the steps left (the old one stays whole
// when that cannot be written), and the entry's command finishes the uninstallation once the
// cause is gone: a step whose target is already gone counts as done. Folders kept for the
// files of others they hold stay without holding the rest back; keys, and folders on the way
// to the installation's, kept only for what other programs made in them count as done. What
// stayed is told in one message at the end, with why:
// the steps refused, the folders kept for the files of others they hold, the places on a
// read-only file system, the settings file that could not be written and why in words, the
// steps that could not be undone, and whether running the uninstallation again finishes
// it. Messages go to standard error without a screen. A FIFO, device or folder in the place
// of the user's folder list ends the run with a message before anything reads it.
//
// Exit status: 0 when every step of the log was undone, 1 when no log was loaded (a missing,
// damaged or foreign file, anything but a regular file, the dialog cancelled, or a folder
// list that is no file), 2 when the log was not honoured or some steps were refused or could
// not be undone.
#include "setup/classes/language_wizard.h"
#include "setup/engine/uninstall_engine.h"
#include "setup/script/script_filers.h"

#include "appframe/skin/skin_startup.h"
#include "core/app/startup.h"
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
    // Message boxes show the skin's standard pictures (error, question, warning).
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());

    int status = 1;
    {
        host::Owned<TXCustomUninstallEngine> engine(
            host::Construct<TXCustomUninstallEngine>(nullptr));
        engine->Run();
        if (engine->Uninstalled())
            status = engine->Log()->Items().Count() == 0 && engine->Refused().isEmpty() ? 0 : 2;
    }
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
    return status;
}
