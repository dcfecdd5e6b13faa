#pragma once
// The user's folder list (user-dirs.dirs in the settings folder): where the desktop keeps the
// user's standard folders (desktop, documents, downloads, music, pictures, videos, templates,
// public share, and any other the list names). The file is outside data: each line is read
// on its own, bounded, and a line of another form is passed over.
//
// A process reads the list once, at its start (UserFolderListReadable), without waiting, and
// takes the user's folders from those bytes for the rest of its life: nothing opens the list
// again, so a FIFO put in its place later keeps no step waiting.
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

// The user's folders, each cleaned with a trailing "/".
struct TXUserFolders {
    QString Desktop, Documents, Download, Music, Pictures, Videos, Templates, PublicShare;
    // Every folder the list names, those the desktop has no name for included, once each.
    QStringList Listed;
};

// The folders of a list Text for the user whose home is Home: the eight standard ones from
// the keys XDG_DESKTOP_DIR, XDG_DOCUMENTS_DIR, XDG_DOWNLOAD_DIR, XDG_MUSIC_DIR,
// XDG_PICTURES_DIR, XDG_VIDEOS_DIR, XDG_TEMPLATES_DIR and XDG_PUBLICSHARE_DIR (the last line
// of a key counts, as in the shell); where a key is missing or names no folder, Home followed
// by "Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Templates" or
// "Public" (empty when Home is not absolute).
TXUserFolders UserFoldersFrom(const QByteArray& text, const QString& home);

// Reads the list once, without waiting: it must be missing or a regular file (a link there is
// followed). Opening a FIFO, a device or a folder there could wait for good, or read what
// never ends. Qt takes a relative XDG_CONFIG_HOME as it is: the list it would open then is
// checked too. When not readable, Refused names the list refused. Later calls answer from
// that one reading.
bool UserFolderListReadable(QString* refused = nullptr);

// The user's folders from the bytes UserFolderListReadable read ($XDG_CONFIG_HOME/user-dirs.dirs,
// else the one in ~/.config; the defaults when there is none); a first use before that check
// makes the one reading.
const TXUserFolders& UserFolders();

// Forgets the reading, so that the next use reads the list again (tests that move the home).
void ForgetUserFolderList();

} // namespace XInstall
