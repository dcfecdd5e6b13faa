#pragma once
// The program's folder dialog asked for one folder.
#include <QString>

namespace XQV {

// Shows the folder dialog with Caption and Instruction, starting at Folder; True when the
// user confirmed, with the chosen folder (ending in a path delimiter) left in Folder.
bool AskForFolder(const QString& caption, const QString& instruction, QString& folder);

} // namespace XQV
