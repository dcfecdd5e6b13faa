#pragma once
// How an installation ends once its items have run. After a whole pass every log is saved
// (merged with an earlier one, setup/engine/uninstall_log.h); the installation is done only
// when the pass was whole, every log's uninstaller (its application's UIExe) is a regular
// file, every log is saved and its entry names it. A pass whose uninstaller is missing fails
// as one ended by an eoAbort item does, whatever the items' ErrorOptions let pass. A failed
// installation leaves nothing its entries cannot remove:
//  - an application installed for the first time (no entry from before the installation
//    names its log and records its folder) has every step the pass did for it taken back,
//    and its log when the installation saved one;
//  - a reinstallation keeps the entry that names its log and saves its log merged with the
//    earlier one, so that the entry removes the earlier installation and what the pass added;
//    when that save fails, the earlier log stays, and the steps of the pass it does not hold
//    are taken back;
//  - the steps the pass did for no log are taken back.
#include "setup/actions/uninstall_entry.h"
#include "setup/engine/item_runner.h"
#include "setup/script/script.h"

#include <QList>

namespace XInstall {

// Ends an installation whose pass through Runner answered Passed, with the applications'
// Logs and the uninstall entries as they were before it began; a log that cannot be saved
// is told. TakeBack receives the undo steps that take back a failed installation, to be
// undone last first from the runner's folders: the registry steps, then the others, each in
// the order their steps were done. True when the installation is done.
bool EndInstallation(bool passed, const QList<TXUndo*>& logs,
                     const QList<TXUninstallEntry>& entriesBefore, const TXItemRunner& runner,
                     TXUIItemList& takeBack);

} // namespace XInstall
