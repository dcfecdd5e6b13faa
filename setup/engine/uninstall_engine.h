#pragma once
// The uninstall engine: undoes an uninstall log, last step first. During an installation it
// is a temporary engine for the steps that only last the installation; on its own it loads
// a log file (named by "/file:", else chosen in an open dialog) and removes an installation.
#include "host/registry_folder.h"
#include "setup/base/checked_file.h"
#include "setup/engine/ui_engine.h"
#include "setup/script/script.h"

#include <QStringList>
#include <functional>

namespace XInstall {

// Asks for a log file: Filter is "description (*.xui)" with pattern "*.xui", Folder the first
// folder shown; True with File set when one was chosen. The default shows an open-file
// dialog when there is a screen, and chooses nothing otherwise.
using TXOpenLogDialog =
    std::function<bool(const QString& filter, const QString& folder, QString& file)>;
void SetOpenLogDialog(TXOpenLogDialog dialog);

class TXHeldBackSteps;
class TXLogGuard;

class TXCustomUninstallEngine : public TXCustomUIEngine {
    X_OBJECT(TXCustomUninstallEngine, TXCustomUIEngine)
public:
    explicit TXCustomUninstallEngine(host::Component* owner = nullptr);
    ~TXCustomUninstallEngine() override;

    TXUndo* Log() const { return log_; }
    // The folders a temporary engine reaches what it removes from: those of the places of
    // the installation it belongs to (the item runner's), set by that installation.
    QStringList Folders;
    // An uninstall dialog, when one is attached, runs the uninstallation in place of Run's
    // own call; it answers Run's result.
    std::function<bool(TXCustomUninstallEngine&)> UninstallDialog;

    // Registers the install macros, runs Init, Load and LoadLanguage, takes the installation
    // folder from the log, and uninstalls (through the dialog when one is attached). False
    // when the run was ended and, as the log's own steps report nothing, also after an
    // uninstallation without a dialog.
    bool Run() override;
    // Undoes the log's items from the last to the first; an item whose undo succeeded leaves
    // the log. Standalone, the log is a file read from outside: when the store that lists the
    // installed programs cannot be read (or is not the user's alone), or the log is not bound
    // to its installation (setup/engine/log_guard.h), it undoes nothing, and a message says so
    // with the path and why; a bound log's items are each first checked against the places of
    // its installation; a refused item stays in the log, and the rest of the log still runs.
    // Standalone, the steps that let the uninstallation run again
    // (setup/engine/held_back_steps.h) wait: the others are undone first, those that failed
    // are tried once more, and only when nothing stays for a cause that may pass (anything but
    // a folder or key kept for what it holds) does the entry go. A key on the way, or a folder
    // on the way to the installation's folders, that stays only for what others made in it is
    // done: it is neither kept in the log nor told. Before the entry goes, the log is written
    // again to hold only the deletes of the uninstaller, the log and their folders (when that
    // fails, the entry stays); the entry's key then goes in one save with its values and the
    // keys on the way to it and to the settings keys that are left empty, whoever made them:
    // the last change of the store, so that a store that fails before it keeps the entry. A
    // store left holding nothing goes next; then the uninstaller, the log and their folders.
    // A log that stays is written again to hold exactly the steps left (the old one stays
    // whole when that fails). A log that no entry names but that holds only those last steps
    // (an uninstallation ended once its entry was gone) is finished by the uninstaller it
    // names, and only when the store is read whole: lines that cannot be read may hold the
    // entry that names it. Replacements of the log that a run ended before its rename left
    // beside it go first. What stayed is told at the end in one
    // message, with why (setup/engine/uninstall_remains.h), and, when the entry, the log and
    // the uninstaller stayed, that running the uninstallation again once the cause is gone
    // finishes it.
    // Standalone also first removes the user's start-up entries of the programs the log
    // deletes. What the items remove is reached from the folders of the places (Folders for
    // the temporary engine), never through a link.
    void Uninstall(bool standalone);
    // Whether Uninstall ran during the last Run.
    bool Uninstalled() const { return uninstalled_; }
    // The places the last standalone Uninstall refused to touch, in the order met; the log's
    // own path alone when it was not bound, the store's file alone when that could not be
    // read.
    const QStringList& Refused() const { return refused_; }

protected:
    void DoInit() override;
    // LoadLog: the log named by "/file:" (a relative name taken from the current folder),
    // else the one chosen in the open dialog; read once from the file at that path itself.
    void DoLoad() override;
    void DoLoadLanguage() override;

private:
    // How one step ended: undone (it left the log), refused as none of the installation's
    // places, or run without being undone.
    enum class StepOutcome { Done, Refused, Failed };
    // Undoes Item (through Undo in place of its own work, when given), telling Percent and
    // its text as progress; with a Guard, only an item it accepts (a refused one's place goes
    // to Refused).
    StepOutcome undoStep(TXUICustomItem* item, int percent, const TXLogGuard* guard,
                         const std::function<bool()>& undo = {});
    // Undoes the log's steps that Now selects, the last first, then those that failed once
    // more, as the deletes since may have made room or emptied folders; returns those that
    // failed twice.
    QList<const TXUICustomItem*> undoTwice(const TXLogGuard& guard,
                                           const std::function<bool(const TXUICustomItem&)>& now);
    // Undoes a log bound by Guard as Uninstall(True) tells, and says what stayed.
    void undoBoundLog(const TXLogGuard& guard);
    // Writes the log file again to hold only HeldBack's deletes of files and folders; True
    // when written (the file read is then the one written).
    bool writeFinishingLog(const TXHeldBackSteps& heldBack);
    // Finishes a log its uninstallation left once the entry was gone, and says what stayed.
    void undoUnfinishedLog(const TXLogGuard& guard);
    // Undoes nothing for Store, the store of the entries that cannot be believed, and says why.
    void refuseForStore(const host::RegistryProblem& store);
    // Tells what stayed: the steps Stayed, the places refused, the log that could not be
    // written again (LogNotWritten) and, with Again, that the log and the uninstaller stayed
    // to run the uninstallation again.
    void tellRemains(const QList<const TXUICustomItem*>& stayed, bool again,
                     const QString& logNotWritten);

    TXUndo* log_ = nullptr;
    // Which file the log was read from.
    TXFileIdentity read_;
    bool uninstalled_ = false;
    QStringList refused_;
};

} // namespace XInstall
