#pragma once
// What an uninstall log may undo. A log is a file: whoever can write it (or put one where a
// new log is merged) could otherwise have the uninstaller start programs, write files or
// delete anything the user may. So a log item is undone only when
//  - it is of an undo class: deleting a file, files by masks, an empty folder or menu group,
//    a desktop entry, a registry value or key (nothing that runs, writes or renames), and
//  - its target lies in a place the log records: below one of the log's own folders (its
//    application's installation folder and the folders and menu groups its items made, each
//    one that may hold an installation of its own), or a desktop entry in the desktop or menu
//    folder; a key to delete lies at least two levels deep and is neither the list of
//    installed programs nor the start-up list nor above them, and
//  - no link lies between that folder and the target when it is undone.
// Emptied places made on the way there go too, as nothing is lost with them: an empty
// folder below the home folder on the way to one of the log's own folders or desktop
// entries, and a key to delete only when it holds nothing (optrFailIfExists).
#include "setup/script/script.h"

#include <QStringList>

namespace XInstall {

class TXLogGuard {
public:
    explicit TXLogGuard(const TXUndo& log);

    // Whether Item may be undone from the log now.
    bool Accepts(const TXUICustomItem& item) const;
    // The log's own folders, each with a trailing "/".
    const QStringList& Folders() const { return folders_; }

    // Whether Item is of one of the undo classes.
    static bool IsUndoClass(const TXUICustomItem& item);

private:
    bool acceptsFile(const QString& path) const;
    // Folder is one of the log's own folders or lies below one.
    bool acceptsFolder(const QString& folder) const;
    // Folder lies below the home folder and holds one of the places the log reaches.
    bool acceptsFolderOnTheWay(const QString& folder) const;

    QStringList folders_;
    // The log's own folders and the folders of the desktop entries it deletes.
    QStringList reached_;
};

} // namespace XInstall
