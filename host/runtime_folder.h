#pragma once
// The per-user folder that holds the program's instance lock and its channel socket:
// "corvello" under XDG_RUNTIME_DIR, or under Qt's runtime location when that variable is
// missing or unusable. The folder belongs to the user and has mode 0700, so no other user
// can plant or read anything in it.
#include <QString>
#include <QStringList>

namespace host {

// The candidate folders in the order they are tried (the primary one first; the fallback
// only when it differs). Nothing is created.
QStringList RuntimeFolderCandidates();

// Makes Folder (mode 0700) when it is missing and checks that it is a real folder of the
// calling user that nobody else can enter; False otherwise (errno tells why).
bool PrepareRuntimeFolder(const QString& folder);

// The file name that stands for Name in a runtime folder: the name with every character
// outside A-Z, a-z, 0-9, "-", "_" and "." replaced by "_" (at most 40 of them), a dash,
// eight hex digits of the name's SHA-1, and Suffix. The program and the installer derive
// the same name from the same title.
QString RuntimeFileName(const QString& name, const QString& suffix);

} // namespace host
