#pragma once
// The desktop shell: opening a document, folder or address with its associated program.
// The target travels as one argument (QDesktopServices in a GUI process, otherwise xdg-open
// started with an argument vector); no command line is ever composed, so nothing in the
// text is interpreted.
#include <QString>
#include <functional>

namespace host {

// Opens an address ("https://...", "mailto:...") or an absolute local path.
bool ShellOpen(const QString& target);

// Replaces the opener (tests record the calls instead of starting programs); an empty
// function restores the desktop's.
using ShellOpener = std::function<bool(const QString& target)>;
void SetShellOpener(ShellOpener opener);

} // namespace host
