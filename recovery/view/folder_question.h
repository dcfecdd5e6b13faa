#pragma once
// The program's folder dialog asked for one folder.
#include <QString>

namespace XQV {

// Shows the folder dialog with Caption and Instruction, starting at Folder; True when the
// user confirmed, with the chosen folder (ending in a path delimiter) left in Folder. The
// dialog makes no new folder where writing could reach the medium at Source (a disk or an
// image file; empty: none is read).
bool AskForFolder(const QString& caption, const QString& instruction, const QString& source,
                  QString& folder);

} // namespace XQV
