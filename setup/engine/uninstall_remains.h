#pragma once
// What an uninstallation left, and why. After a log's undo every step still in it stayed for
// a reason the user is told in one message: the places it was refused (not the
// installation's own), the folders kept because they hold files or folders the installation
// did not make (with their count), the places on a read-only file system, and any other
// step that could not be undone.
#include "setup/script/script.h"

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

    bool IsEmpty() const {
        return Refused.isEmpty() && Kept.isEmpty() && ReadOnly.isEmpty() && Failed.isEmpty();
    }
};

// The message that tells Remains: a paragraph for each kind of what stayed, in the order
// above, each listing its places one a line; empty when nothing stayed.
QString UninstallRemainsMessage(const TXUninstallRemains& remains);

// The place a step of a log acts on: the file, folder (with a trailing "/") or desktop entry
// it names, or its registry key (a value as "key\value"); empty for a step that names none.
QString UndoPlaceOf(const TXUICustomItem& item);

// Sorts the steps that were let run but could not be undone (Failed, in the order met) into
// Remains, reaching their folders from the places standing (setup/actions/delete_roots.h): a
// place on a read-only file system is named as such; a folder that is still there is kept
// for what it holds besides the installation's places and the kept folders below it (one
// that stayed only for the places below it that stayed is not told again); any other step
// is listed as it is.
void SortUndoFailures(const QList<const TXUICustomItem*>& failed, TXUninstallRemains& remains);

} // namespace XInstall
