#pragma once
// A program installed by the installer into the test home, as a vendor's script installs one:
// Name into Programs/Name/ (the programs folder made by it), its uninstaller in that folder,
// a language file (LanguageSize bytes) below, and its settings key
// Software\Velmora\Name with a value, written after the files, and, when asked, a menu
// entry in the user's menu folder (made when missing); its uninstall log is
// Programs/Name/corvel.xui, named by its entry in the list of installed programs.
#include "tests/setup/setup_home.h"

#include <QString>

namespace XInstallTests {

struct ProgramToInstall {
    QString Name;
    // The uninstaller: a copy of the build's (which finishes a log whose entry is gone), or a
    // script that starts the build's.
    bool CopyOfTheUninstaller = false;
    int LanguageSize = 16;
    bool MenuEntry = false;
};

class InstalledProgram {
public:
    InstalledProgram(const TemporaryHome& home, const ProgramToInstall& program);

    // Installs it as the wizard's Install page does; the installation's result.
    bool Install();

    QString Folder() const;
    QString Log() const { return Folder() + QStringLiteral("corvel.xui"); }
    QString Uninstaller() const { return Folder() + QStringLiteral("kwuninstall"); }
    QString SettingsKey() const;

    // Runs the command of the program's entry as the list of installed programs does; a run
    // that ends -1 with why when there is no such entry.
    ProgramRun RunEntryCommand() const;

private:
    const TemporaryHome& home_;
    ProgramToInstall program_;
};

} // namespace XInstallTests
