#pragma once
// An application's uninstall log and its entry in the list of installed programs: the items
// that make the entry (run at the end of the installation, their undo items going into the
// log), and the log saved over an earlier one with the earlier one's extra steps kept.
#include "setup/script/script.h"

#include <QStringList>
#include <cstdint>

namespace XInstall {

// Appends to Script the items that make AppItem's uninstall entry under Root (a key item,
// one string value item per entry value, then the undo-only item that deletes the log),
// when AppItem keeps a log and the run is not in card mode. The key is chosen among
// KeyNames (the sorted entry names under Root) by the log of Log's application item; its
// full name goes to EntryKey. Beside the entry's values of the list of installed programs,
// the entry records the settings keys of the application's key items (and those an earlier
// installation recorded there), one a line: the keys its uninstallation may remove. False
// when nothing was added; a key title that is empty or names another key adds nothing.
bool AddUninstallRegistration(TXInstall& script, const TXUIAppItem& appItem, TXUndo& log,
                              uint32_t root, const QStringList& keyNames,
                              QString* entryKey = nullptr);

// Saves Log at the log file of its application item: the items of an earlier log there that
// the new one does not repeat, and that the installation's places accept (as its
// uninstallation would), are kept in front of the new items, in their order. Errors
// reading the earlier log are ignored. True when the file was written (a new file renamed
// over the old one); a failure records 15.
bool SaveUninstallLog(TXUndo& log);

// Loads a log file; False (with the error recorded) when it cannot be read.
bool LoadUninstallLog(const QString& path, TXUndo& log);

} // namespace XInstall
