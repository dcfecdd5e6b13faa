#pragma once
// The program's one way of opening a file or folder with the desktop.
#include <QString>

namespace XLoom {

// Opens FileName with the desktop's opener for Verb ("open", or empty for it; "explore" for
// folders only). FileName is handed on as one argument, never through a command line: a name
// in double quotes is taken without them, and a relative name is taken in Directory, which is
// also the folder the opener starts in. Only what the shell may open is opened (an address,
// an existing folder, an existing file that is not a program); Parameters, split into
// arguments, go to the launcher, and the desktop's refuses them, as no program is started.
// True when the opener was started.
bool ShellExecuteFile(const QString& verb, const QString& fileName,
                      const QString& parameters = QString(), const QString& directory = QString());

} // namespace XLoom
