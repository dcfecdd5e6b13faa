#pragma once
// Desktop entries and the other files of their form ("mimeapps.list") read back: the one
// reader of them in the installer. The texts are outside data (any program or the user may
// have written them), so each reader is bounded and gives nothing where the text is unclear.
//  - The uninstaller removes a desktop entry, and an installation replaces one, only when it
//    leads into the installation's own folders: its target, the program of its Exec line or
//    the file of its link.
//  - The program the desktop opens a file type with is the command of its default
//    application's entry (setup/base/file_type_program.h).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace XInstall {

// The largest entry text read as an entry of ours; a larger file is nobody's entry of ours.
inline constexpr qsizetype kDesktopEntryLimit = 64 * 1024;

// Calls Visit(group, key, value) for each "key=value" line of a file of the desktop-entry
// form; lines of no group, comments and anything else are passed over.
using TXDesktopFileVisit =
    std::function<void(const QString& group, const QString& key, const QString& value)>;
void ForEachDesktopFileValue(const QByteArray& text, const TXDesktopFileVisit& visit);

// The Exec value of a desktop entry's "Desktop Entry" group, its string escapes resolved;
// empty when there is none or the entry is hidden.
QString DesktopEntryExec(const QByteArray& desktopEntryText);

// Splits an Exec value into its arguments by the desktop-entry quoting rules; field codes
// are removed ("%%" is a percent sign) and an argument that was only field codes is
// dropped. False (and Arguments empty) for a quote left open, a dangling backslash or
// nothing to run.
bool SplitExecValue(const QString& exec, QStringList& arguments);

// The target of the entry in Text: for an application the program of its Exec line, for a
// link its URL's local file. Empty when the entry names neither, gives its type, Exec or
// URL twice, or the target is not an absolute path without "." or ".." parts. Only the
// "Desktop Entry" group counts: the Exec lines of an entry's actions are its own business.
QString DesktopEntryTarget(const QByteArray& text);

// The target of the entry file at Path: read only when Path itself is a regular file (not a
// link) of at most kDesktopEntryLimit bytes; empty otherwise.
QString DesktopEntryFileTarget(const QString& path);

} // namespace XInstall
