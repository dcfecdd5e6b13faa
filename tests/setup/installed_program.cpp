/*
 * Builds an install script in memory, runs it through the install engine into the test home, and
 * later starts the uninstaller which that installation registered. Install() and RunEntryCommand()
 * share no state in the object beyond the home and the program's description. What links them is
 * the registry entry and its log path, so RunEntryCommand() finds its entry only after an
 * installation has written it.
 */
#include "tests/setup/installed_program.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/engine/install_engine.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"
#include "tests/support/test_files.h"

#include "host/owned.h"
#include "host/registry.h"

namespace XInstallTests {

using namespace XInstall;

// The home is kept by reference and must outlive this object; the program's description is copied.
InstalledProgram::InstalledProgram(const TemporaryHome& home, const ProgramToInstall& program)
    : home_(home), program_(program) {}

// The closing slash is needed: Log() and Uninstaller() append bare file names, so Name "Foo" gives
// Programs/Foo/corvel.xui.
QString InstalledProgram::Folder() const {
    return home_.Path(QStringLiteral("Programs/") + program_.Name + u'/');
}

QString InstalledProgram::SettingsKey() const {
    return QStringLiteral("Software\\Velmora\\") + program_.Name;
}

bool InstalledProgram::Install() {
    TXInstallMacros macros;
    host::Owned<TXInstallEngine> engine(host::Construct<TXInstallEngine>(nullptr));
    TXInstall& script = *engine->Script();
    script.Title = program_.Name;
    AddLoggedApp(script, program_.Name, QStringLiteral("<install>kwuninstall"));
    AddLoggedItem<TXUIFolderItem>(script)->FolderName = QStringLiteral("<install>");
    // In the script form, exec replaces the shell, so the exit code is the uninstaller's own, and
    // "$@" passes arguments with spaces unsplit.
    const QByteArray uninstaller =
        program_.CopyOfTheUninstaller
            ? testing_support::ReadWholeFile(QStringLiteral(KWUNINSTALL_PATH))
            : QByteArray("#!/bin/sh\nexec '" KWUNINSTALL_PATH "' \"$@\"\n");
    AddLoggedFile(script, QStringLiteral("<install>kwuninstall"), uninstaller);
    AddLoggedItem<TXUIFolderItem>(script)->FolderName = QStringLiteral("<install>lang");
    AddLoggedFile(script, QStringLiteral("<install>lang/en.lng"),
                  QByteArray(program_.LanguageSize, 'e'));
    auto* key = AddLoggedItem<TXUIRegKeyItem>(script);
    key->KeyName = SettingsKey();
    auto* value = AddLoggedItem<TXUIRegValItem>(script);
    value->KeyName = key->KeyName;
    value->ValueName = QStringLiteral("Folder");
    value->ValueType = optrString;
    value->Value = QStringLiteral("<install>");
    if (program_.MenuEntry) {
        AddLoggedItem<TXUIFolderItem>(script)->FolderName = QStringLiteral("<appdata>applications");
        auto* entry = AddLoggedItem<TXUIIconItem>(script);
        entry->FolderID = 2;
        entry->LinkName = program_.Name + QStringLiteral(".lnk");
        entry->FileName = QStringLiteral("<install>kwuninstall");
    }
    script.Prepare();
    InstallRunState().InstallFolder = Folder();
    const bool installed = engine->Install();
    host::Registry::ResetHives();
    return installed;
}

ProgramRun InstalledProgram::RunEntryCommand() const {
    for (const TXUninstallEntry& entry : ReadUninstallEntries({kHKeyCurrentUser}))
        if (entry.Log == Log()) {
            // Runs the path the entry holds, not Uninstaller(), so a wrongly registered path shows
            // up in the result. The quotes are part of the argument.
            const ProgramRun run = RunOffscreen(
                entry.Uninstaller, {QStringLiteral("/file:\"") + entry.Log + u'"'}, 60);
            // The uninstaller is a separate process, so the hives are reset before the caller
            // reads the registry again.
            host::Registry::ResetHives();
            return run;
        }
    return {-1, QStringLiteral("no entry names ") + Log()};
}

} // namespace XInstallTests
