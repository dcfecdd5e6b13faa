#pragma once
// An application's uninstall log and its entry in the list of installed programs: the items
// that make the entry (run at the end of the installation, their undo items going into the
// log), and the log saved over an earlier one with the earlier one's extra steps kept.
#include "setup/actions/uninstall_entry.h"
#include "setup/base/checked_file.h"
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
// installation recorded there), one a line: the keys its uninstallation may remove; and the
// folder of Log's application, where its log is believed. False
// when nothing was added; a key title that is empty or names another key adds nothing.
bool AddUninstallRegistration(TXInstall& script, const TXUIAppItem& appItem, TXUndo& log,
                              uint32_t root, const QStringList& keyNames,
                              QString* entryKey = nullptr);

// Saves Log at the log file of its application item. At a reinstallation the earlier log
// there is merged: its steps that a save keeps (ReadEarlierSteps) and that the new log does
// not repeat stand in front of the new items, in their order. The whole log is written into
// memory first: one over kUninstallLogLimit is not saved; else a new file is renamed over the
// old one. True when the file was written; a failure records 15 and leaves the earlier file
// as it was.
bool SaveUninstallLog(TXUndo& log, const QList<TXUninstallEntry>& entriesBefore);

// Writes Log at Path as it stands, nothing merged: into memory first (one over
// kUninstallLogLimit is not written), then into a new file renamed over the one at Path.
// True when written; a failure records 15 and leaves the file at Path as it was.
bool WriteUninstallLog(TXUndo& log, const QString& path);

// The steps of the earlier log at Log's log file that a save of Log keeps, in their order:
// only when one of EntriesBefore (the uninstall entries as they were before this
// installation began) names that file and records Log's folder, so that a file lying there
// before the first installation is replaced and nothing of it taken over; and then only
// those its installation's places accept (as its uninstallation would). None when the
// earlier log cannot be read.
void ReadEarlierSteps(const TXUndo& log, const QList<TXUninstallEntry>& entriesBefore,
                      TXUIItemList& steps);

// Whether one of Entries names Log's log file and records its folder: the entry by which
// the log is removed. With the entries from before an installation: the installation
// continues an earlier one, whose entry stays.
bool NamedByAnEntry(const TXUndo& log, const QList<TXUninstallEntry>& entries);

// The largest log file: a bigger one is neither saved nor read.
inline constexpr qint64 kUninstallLogLimit = 16 * 1024 * 1024;

// Loads a log file: a regular file of the user's at Path itself (not through a link there),
// opened once and read from that descriptor; Read, when given, receives which file it was.
// False (with the error recorded: 25 when nothing is there, else 14) when it cannot be read.
bool LoadUninstallLog(const QString& path, TXUndo& log, TXFileIdentity* read = nullptr);

} // namespace XInstall
