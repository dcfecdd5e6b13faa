#pragma once
// The system object: the system's folders, the computer and the user, the path macros
// they give, and opening documents, folders and addresses through the desktop shell.
#include "core/base/object.h"

namespace XCore {

enum TXShellVerb : int { svOpen = 0, svPrint = 1, svInstall = 2, svExplore = 3 };

class TXKWSystem : public TXInitializableObject {
    X_OBJECT(TXKWSystem, TXInitializableObject)
public:
    ~TXKWSystem() override;

    // Folders end with "/"; ComputerName and UserName have none.
    QString WindowsDir, SystemDir, TempDir, ProgramFilesDir, UserProgramsDir, HomeDir, DesktopDir,
        AppDataDir, MyDocumentsDir, MyMusicDir, MyPicturesDir, ComputerName, UserName;

    // Opens FileName with the shell. The name may come from outside the program, so only
    // http, https and mailto addresses, existing folders and existing files that are not
    // programs are opened; "explore" opens folders only. Print and install, parameters, and
    // everything else report False. A name in double quotes is taken without them.
    bool ShellExecute(int verb, const QString& fileName, const QString& parameters = QString(),
                      const QString& directory = QString());
    bool OpenDocument(const QString& fileName) { return ShellExecute(svOpen, fileName); }
    // Puts "mailto:" in front unless the text holds it already.
    bool SendMail(const QString& address);

    // The folder macros ("<win>", "<tmp>", "<pf>", "<mydoc>", ...) replaced in Text.
    QString ExpandMacros(const QString& text);

protected:
    TXKWSystem() = default;
    void Initialized() override;
};

// What the shell may open for Verb (open or explore) and FileName: an http, https or mailto
// address (open only), an existing folder, or (open only) an existing file that is not a
// program. A name in double quotes is taken without them; a relative name is taken in
// Directory, and refused without one. Empty when refused.
QString ShellTarget(int verb, const QString& fileName, const QString& directory = QString());

// The special folder with a trailing "/" (created when missing); empty when unknown.
QString GetSpecialFolderPath(int csidl);

// The process-wide instance (nullptr outside start-up and shut-down).
TXKWSystem* KWSystem();
void StartupSystem();
void ShutdownSystem();

} // namespace XCore
