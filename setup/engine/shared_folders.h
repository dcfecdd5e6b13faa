#pragma once
// The folders an installation uses that an earlier installation made (the programs folder of
// the first program installed there, the menu folder, the folders on the way to them): they
// are shared. Each later installation that uses one records its removal (once empty) in its
// own log as well, so that whichever of them is removed last leaves none behind, while a
// folder that was there before any installation is never taken.
#include "setup/actions/uninstall_entry.h"
#include "setup/script/script.h"

#include <QList>

namespace XInstall {

// Adds to Log, in front (the outermost first), the removal of each folder below the home that
// holds a place Log removes, that is there, that Log does not remove already, and that the
// log of one of Entries (the installations there before this one) made: a log bound to its
// installation (setup/engine/log_guard.h) that removes it.
void ShareFoldersMadeByOthers(TXUndo& log, const QList<TXUninstallEntry>& entries);

} // namespace XInstall
