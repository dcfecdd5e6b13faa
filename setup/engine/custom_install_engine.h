#pragma once
// The install engine: it reads the payload (the language containers and the script) from
// the installer's own file or another, lets the user choose the language (or between
// installing and a demo run), and then runs the installation wizard, whose pages call
// Install and Upgrade here, or runs the program once from a private temporary folder and
// offers to install it afterwards. The dialogs are TXInstallEngine's; this class asks for
// them through virtual steps.
#include "setup/classes/stream_classes.h"
#include "setup/engine/ui_engine.h"
#include "setup/script/script_filers.h"

namespace XInstall {

// The first application that keeps an uninstall log when the members Chosen leave out
// member 0, to which the items of every uninstall entry belong: its log would have no entry,
// and the program could not be removed by it. Null when the choice is complete (nothing
// chosen stands for member 0). The Start page refuses such a choice before Install does.
const TXUIAppItem* AppLoggedWithoutEntry(const TXUIAppCollection& apps,
                                         const TXComponentSet& chosen);

class TXCustomInstallEngine : public TXCustomUIEngine, public IXInstallPayload {
    X_OBJECT(TXCustomInstallEngine, TXCustomUIEngine)
public:
    explicit TXCustomInstallEngine(host::Component* owner = nullptr);
    ~TXCustomInstallEngine() override;

    TXInstall* Script() const { return script_; }
    TXStreamCollection* Languages() const { return languages_; }
    TXInstall* PayloadScript() const override { return script_; }
    TXStreamCollection* PayloadLanguages() const override { return languages_; }

    // The installer's own file, where the payload is by default: the running program.
    QString OwnFile;

    // Registers the install macros; Init, Load, LoadLanguage and the script's Prepare; then
    // the demo run and the question after it, or the install dialog. Restores the language
    // wizard's languages and language at its end. With optStandalone the application then
    // exits with status 0 when the result is True, else 1.
    bool Run() override;

    // True when no program of the script's applications runs any more (the user may retry
    // or give up).
    bool CheckRunningApps();
    bool SearchVersion(const QString& folder, TXUISearchOptions find);
    bool FindOldVersion(const QString& folder) { return SearchVersion(folder, optfOld); }
    bool FindInstalledVersion(const QString& folder) {
        return SearchVersion(folder, optfReinstall);
    }
    // Installs the chosen applications and components into InstallFolder (which must pass
    // the folder check), with their uninstall logs (each inside its application's folder)
    // and entries. Nothing is written when an item would touch a place that is not its
    // installation's own (setup/engine/install_places.h), or when a log would be saved
    // without its entry (its key title can make no key, or member 0, to which the entry's
    // items belong, is not chosen): such a log would be believed nowhere; nor when the store
    // that lists the installed programs cannot be read. False when the folder, a place or a
    // log is refused, the store cannot be read, a program keeps running, an item with
    // eoAbort failed or an application's uninstaller is not in its place after the items
    // ran. A failed installation that began without a settings store removes the one it
    // made when that holds nothing again (setup/engine/store_at_start.h).
    bool Install();
    // Installs the demo items into a private temporary folder (their places: that folder
    // and what leads into it), runs the program from there with "/demo", and removes the
    // folder; the script is left as it was.
    bool DemoRun();
    // Runs the upgrade items whose version range holds the empty version; nothing runs when
    // one of them would touch a place outside the installation in OldFolder.
    void Upgrade();
    // Asks whether to install after a demo run (RunFlags are cleared).
    bool AskInstallAfterDemo(const QString& title);
    // True while Install or Upgrade runs: the installer's windows do not close then, and
    // neither step starts again.
    bool Busy() const { return busy_; }

protected:
    void DoInit() override;
    // LoadPayload.
    void DoLoad() override;
    // ChooseLanguage.
    void DoLoadLanguage() override;

    // The dialogs, captioned Caption. The language dialog answers 1 (OK) or 2 (Cancel), the
    // start dialog 1 (Install), 6 (Run in DEMO Mode) or 2 (Cancel), the install dialog
    // whether the installation was made. Without dialogs the language and start dialogs
    // answer 1 and the install dialog False.
    virtual int ShowLanguageDialog(const QString& /*caption*/) { return 1; }
    virtual int ShowStartDialog(const QString& /*caption*/) { return 1; }
    virtual bool ShowInstallDialog() { return false; }

private:
    class BusyScope;
    // Refuses (with a message) an installation folder that is not one of its own.
    bool acceptInstallFolder();
    // InstallFolder and GroupFolder from the script's defaults.
    void defaultFolders();
    // Records error 1 and ends the run.
    [[noreturn]] void stop();

    TXInstall* script_ = nullptr;
    TXStreamCollection* languages_ = nullptr;
    bool busy_ = false;
};

} // namespace XInstall
