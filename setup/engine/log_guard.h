#pragma once
// What an uninstall log may undo. A log is a file: whoever can write it, or hand one to the
// user (in an unpacked archive or a copied tree), could otherwise have the uninstaller start
// programs, write files or delete anything the user may. So a log is first bound to its
// installation, and only where that installation put it:
//  - the log is named by its absolute path as written, in its cleaned form (a ".." part
//    could lead through a link to another file than the one the text names);
//  - the folder its application names as its own passes the folder check, the log lies below
//    it with no link on the way, and both belong to the user who runs the uninstaller (a
//    log is never trusted across users, the administrator included); the file at the path is
//    the very file that was read (its device and inode); the folder of the uninstaller the
//    entry names passes the folder rule (setup/base/folder_trust.h) too;
//  - an uninstall entry in the list of installed programs names this very log file and
//    records that same folder as the installation's (it gives the uninstaller's folder and
//    the settings keys the installation recorded). A log that no entry names is no
//    installation's: the installer makes none without an entry.
// A log that no entry names may still be what an uninstallation left when it was ended right
// after removing its entry (it writes its log first to hold only what is then left): the
// delete of that very log, the delete of the uninstaller, and the removal of the folders that
// hold them, once empty. Such a log is finished by the uninstaller it names (or, once that is
// deleted, by any): the log's folder must pass as for a bound log, the uninstaller it names
// must be the very program running or gone (and lie where the folder rule lets it), no entry
// may name the log or that uninstaller, and it must hold no other step; the log must be the
// very file read.
// A log that is neither bound nor such undoes nothing. A bound log's item is undone only when it is
// of an undo class (deleting a file, files by masks, an empty folder or menu group, a desktop
// entry, a registry value or key: nothing that runs, writes or renames) and the
// installation's places (setup/engine/install_places.h) accept it. An earlier log merged
// into a new one at a reinstallation passes the same guard, with the entries that were there
// before the reinstallation began: its steps are kept only when it is bound where the new
// log goes.
#include "setup/actions/install_folder_check.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/checked_file.h"
#include "setup/engine/install_places.h"
#include "setup/script/script.h"

#include <QString>

namespace XInstall {

class TXLogGuard {
public:
    // The guard of Log as read from the file Read at LogFile (an absolute path), among the
    // uninstall Entries.
    TXLogGuard(const TXUndo& log, const QString& logFile, const TXFileIdentity& read,
               const QList<TXUninstallEntry>& entries);

    // Whether Item may be undone from the log now; when not, Place names what it would touch.
    bool Accepts(const TXUICustomItem& item, QString* place = nullptr) const;
    // Whether the log is bound to its installation.
    bool Bound() const { return !places_.OwnFolder.isEmpty() && !unfinished_; }
    // Whether the log is what an uninstallation left once its entry was gone (see above): it
    // is then finished, its steps accepted while they stand as they did when checked.
    bool Unfinished() const { return unfinished_; }
    // When the log is not bound because the folder check refused the installation's folder
    // or its uninstaller's: that verdict; Usable otherwise.
    const TXFolderCheck& FolderRefusal() const { return refusal_; }
    const TXInstallPlaces& Places() const { return places_; }

    // Whether Item is of one of the undo classes.
    static bool IsUndoClass(const TXUICustomItem& item);

private:
    // What a step of an unfinished log removes.
    enum class TXFinishing { Other, Log, Uninstaller, Folder };
    TXFinishing finishingStep(const TXUICustomItem& item) const;
    // Takes the log as one left unfinished when it is (see above).
    void bindUnfinished(const TXUndo& log, const QString& folder,
                        const QList<TXUninstallEntry>& entries);

    TXInstallPlaces places_;
    TXFolderCheck refusal_;
    bool unfinished_ = false;
    QString logFile_;
    TXFileIdentity read_;
    QString uninstaller_;
};

} // namespace XInstall
