#pragma once
// What an uninstallation left, and why. After a log's undo every step still in it stayed for
// a reason the user is told in one message: the places it was refused (not the
// installation's own), the folders kept because they hold files or folders the installation
// did not make (with their count), the places on a read-only file system, the settings file
// that could not be written (with why, in words), and any other step that could not be
// undone; and, when the uninstall information and the uninstaller stayed to run it again,
// that running it once the cause is gone finishes it.
#include "setup/script/script.h"

#include "host/registry_folder.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace XInstall {

struct TXKeptFolder {
    QString Folder;
    // The files and folders in it, at any depth, that the installation did not make (those
    // of a kept folder below it counted there).
    int Count = 0;

    bool operator==(const TXKeptFolder&) const = default;
};

struct TXUninstallRemains {
    QStringList Refused;
    QList<TXKeptFolder> Kept;
    QStringList ReadOnly;
    QStringList Failed;
    // Why the steps on the settings store stayed when the store could not be read whole or
    // saved (None when they stayed for no such cause), and the store's file.
    host::RegistryProblem Store = {};
    QString StoreFile = {};
    // The uninstall information and the uninstaller that stayed, with the entry that starts
    // them, for the uninstallation to run again; empty when they went.
    QStringList Again = {};

    bool IsEmpty() const {
        return Refused.isEmpty() && Kept.isEmpty() && ReadOnly.isEmpty() && Failed.isEmpty() &&
               !Store && Again.isEmpty();
    }
};

// The message that tells Remains: a paragraph for each kind of what stayed, each listing its
// places one a line (the refused, kept, read-only places, the settings file or folder with
// why it could not be read or written, the other steps), then the uninstall information and the
// uninstaller that run it again; empty when nothing stayed.
QString UninstallRemainsMessage(const TXUninstallRemains& remains);

// The place a step of a log acts on: the file, folder (with a trailing "/") or desktop entry
// it names, or its registry key (a value as "key\value"); empty for a step that names none.
QString UndoPlaceOf(const TXUICustomItem& item);

// Whether a step that could not be undone stays because its folder (or its key, one deleted
// only when empty) still holds something: an end that what the user keeps there decides, not
// a cause that passes.
bool KeptForWhatItHolds(const TXUICustomItem& item);

// Sorts the steps that were let run but could not be undone (Failed, in the order met) into
// Remains, reaching their folders from the places standing (setup/actions/delete_roots.h): a
// place on a read-only file system is named as such; a folder that is still there is kept
// for what it holds besides the installation's places and the kept folders below it (one
// that stayed only for the places below it that stayed is not told again); a step on the
// settings store that failed for the store's sake (setup/actions/registry_actions.h) is told
// by the store and why; a key kept for what it holds is not told (what of the installation
// stayed below it is); any other step is listed as it is.
void SortUndoFailures(const QList<const TXUICustomItem*>& failed, TXUninstallRemains& remains);

} // namespace XInstall
