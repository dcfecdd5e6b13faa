#pragma once
// The program the desktop opens a file type with: the default application that the XDG
// "mimeapps.list" files name for the type's MIME type, and the command of its desktop entry
// ("Exec"), split into the program and its arguments with the field codes (%f, %U, ...)
// removed. Nothing is started and no shell ever sees the command.
//
// The lists are read in the XDG order, the desktop-specific ones first: the user's config
// folder, the config folders, the user's data folder's "applications/", the data folders'
// "applications/". The first list whose default entry for the type is installed (a desktop
// entry found in a data folder's "applications/", not hidden, with an Exec line) wins.
#include "setup/base/desktop_entry_reader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XInstall {

// The desktop entry ids a mimeapps.list text names as default applications of MimeType,
// in order. Ids that could leave the applications folder ("/", a leading ".") or that do not
// end in ".desktop" are left out.
QStringList DefaultApplicationsOf(const QByteArray& mimeAppsText, const QString& mimeType);

struct TXFileTypeProgram {
    QString Program;       // the program's path (found in PATH when the entry gives a name)
    QStringList Arguments; // its arguments, placeholders removed
    QString Parameters;    // the same joined by blanks, as one text
};

// FileType is an extension (".jpg", "jpg") or a MIME type ("image/jpeg"). False when no
// default application is registered for it.
bool FindFileTypeProgram(const QString& fileType, TXFileTypeProgram& result);

} // namespace XInstall
