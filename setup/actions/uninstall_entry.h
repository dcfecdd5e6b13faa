#pragma once
// The entry of an installed application in the store's list of installed programs, and the
// clean-up of its start-up entries when it is removed.
#include "host/registry_folder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace XInstall {

inline constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The entry's value that records the installation's settings keys, one a line: the keys its
// uninstallation may remove.
inline constexpr const char* kSettingsKeysValue = "SettingsKeys";
// The entry's value that records the installation's folder (its application's expanded
// Folder): a log is believed only in the installation whose entry names it and records the
// folder the log claims.
inline constexpr const char* kInstallLocationValue = "InstallLocation";

// An entry of the list of installed programs as the store holds it.
struct TXUninstallEntry {
    uint32_t Root = 0;
    // The entry's whole key.
    QString Key;
    // The log and the uninstaller its command names, as written there.
    QString Log;
    QString Uninstaller;
    // The installation folder it records (cleaned, with a trailing "/"); empty when none.
    QString Folder;
    QStringList SettingsKeys;
};

// The names of the installed programs' entries under Root (read-only); empty when unreadable.
QStringList GetUninstallKeyNames(uint32_t root);

// The entries under each of Roots whose command names a log; none when the list cannot be
// read.
QList<TXUninstallEntry> ReadUninstallEntries(const QList<uint32_t>& roots);
// Why the first hive of Roots that cannot be read (a folder or file of someone else's, a
// link, a FIFO, a folder or a file that cannot be read in its place) is not: its list of
// installed programs would look empty. None when each can be read.
host::RegistryProblem UnreadableEntryStore(const QList<uint32_t>& roots);
// Why the first hive of Roots is not read whole: the same, and lines it cannot read too. Only
// a store read whole (or none) shows that no entry names something.
host::RegistryProblem EntryStoreNotWhole(const QList<uint32_t>& roots);
// The hives whose entries the user running the program may have made: the current user's,
// and the machine's for the administrator.
QList<uint32_t> UninstallEntryRoots();

// The folder an entry records: its InstallLocation value, or, in an entry made before that
// value was written, the folder its Comments value names on its first line after the
// label and ": ". Cleaned, with a trailing "/"; empty when it names no absolute folder.
QString RecordedInstallFolder(const QString& installLocation, const QString& comments);

// The log an uninstall command names: the text between the first "/file:" followed by a
// double quote and the next double quote; empty when there is none.
QString LogOfUninstallCommand(const QString& command);

// The entry name for an application whose key title is LogTitle and whose log is UILog,
// among the entry names KeyNames under Root: the entry whose command names the same log
// (compared as file names are here, exactly), else LogTitle when no entry has that name
// (A-Z folded), else the first free LogTitle_i1, LogTitle_i2, ... Empty for a LogTitle that
// is empty or holds a "\" or "/", which would name the list itself or another key.
QString ChooseUninstallKeyName(uint32_t root, const QString& logTitle, const QStringList& keyNames,
                               const QString& uiLog);

// The uninstall command: the uninstaller, quoted, then /file: and the quoted log.
QString UninstallCommand(const QString& uiExe, const QString& uiLog);

// Deletes the current user's start-up values whose program is one of Files (the first
// token of the command, compared exactly), each only while it is still the value read when
// saved. Values that cannot be read are skipped; a store with lines that cannot be read is not
// changed.
void RemoveRunEntries(const QStringList& files);

} // namespace XInstall
