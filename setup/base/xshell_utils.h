#pragma once
// The installer's shell routines: special folders by their platform folder ids, opening a
// file with the desktop, and shortcuts written as desktop entries.
//
// Special folders (each with a trailing "/", nothing created; empty for any other id, and
// for a folder other than a menu or autostart folder that is not there):
//    0, 16  the desktop             2  ~/.local/share/applications/ (the user's menu)
//    5      documents               7  ~/.config/autostart/
//   13      music                  14  videos
//   23      /usr/share/applications/ (every user's menu)
//   26      ~/.local/share/        38  /opt/
//   39      pictures               40  the home folder
// The desktop, documents, music, videos and pictures folders are those of the user's folder
// list (setup/base/user_folder_list.h); the data and settings folders are XDG_DATA_HOME's and
// XDG_CONFIG_HOME's as Qt takes them.
#include <QString>
#include <QStringList>

class QMimeData;

namespace XInstall {

// The files of a drop: the local files among the dropped addresses, in order; other
// addresses are left out.
QStringList DroppedFiles(const QMimeData& data);

QString SpecialFolderPath(int folderId);

// Opens File: an executable file is started with Params split into arguments (never through
// a shell) in Folder; any other file or address goes to the desktop's opener. Operation is
// "open" or empty; any other operation reports False.
bool ShellOpen(const QString& operation, const QString& file, const QString& params,
               const QString& folder);

// The desktop entry that stands for the shortcut LinkFile (".lnk" becomes ".desktop").
QString DesktopEntryPath(const QString& linkFile);
// The file that holds Target's own icon: Target's path with ".png" added. A program keeps
// its icon in a file beside it, since a program file here carries none.
QString ProgramIconFile(const QString& target);
// The text of that entry. An executable Target gives an application entry whose Exec line
// quotes Target and each argument of Arguments by the desktop-entry rules; any other target
// gives a link entry to its file address. The icon is IconFile when given, else Target's own
// icon file by its full path when it exists (a shortcut shows its program's icon), else
// Target when IconIndex is above 0.
QString DesktopEntryText(const QString& linkFile, const QString& description, const QString& target,
                         const QString& arguments, const QString& workingFolder,
                         const QString& iconFile, int iconIndex);
// Writes the entry (replacing an earlier one by a rename, never through a link). True when
// it was written.
bool CreateShellLink(const QString& linkFile, const QString& description, const QString& target,
                     const QString& arguments, const QString& workingFolder,
                     const QString& iconFile, int iconIndex);

} // namespace XInstall
