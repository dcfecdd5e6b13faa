#pragma once
// The user's folder list (user-dirs.dirs in the settings folder): where the desktop keeps the
// user's standard folders (desktop, documents, downloads, music, pictures, videos, templates,
// public share, and any other the list names). The file is outside data: each line is read
// on its own, bounded, and a line of another form is passed over.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XInstall {

// The largest list read: a larger file is no list the desktop wrote, and is not read.
inline constexpr qsizetype kUserFolderListLimit = 64 * 1024;

// The folders of a list Text: the value of each line XDG_<NAME>_DIR="<value>" (quotes and
// backslash escapes as the shell reads them), where a value "$HOME/..." lies below Home and
// any other must be absolute; each cleaned, with a trailing "/", once.
QStringList UserFolderListFolders(const QByteArray& text, const QString& home);

// The folders of the user's list ($XDG_CONFIG_HOME/user-dirs.dirs, else the one in
// ~/.config); empty when there is none.
QStringList UserFolderList();

// Whether the list can be read without waiting: it is missing, or a regular file (a link
// there is followed). Opening a FIFO, a device or a folder there could wait for good, or
// read what never ends; Qt opens it without care, so a program asks this before it or Qt
// first looks at a standard folder. Qt takes a relative XDG_CONFIG_HOME as it is: the list
// it would open then is checked too. When not, Refused names the list refused.
bool UserFolderListReadable(QString* refused = nullptr);

} // namespace XInstall
