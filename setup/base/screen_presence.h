#pragma once
// Whether anybody can answer the installer's windows. Without a screen (Qt's offscreen or
// minimal platform: a script, a headless session) a modal box or dialog would wait for
// ever, so the installer and the uninstaller write their messages to standard error there
// and take the answer that closing a box gives.
namespace XInstall {

// A widget application on a platform with a screen.
bool HasScreen();
// The program's message boxes are answered: there is a screen, or the message-box routine
// was replaced (a test answers the boxes itself).
bool MessageBoxesAnswered();

} // namespace XInstall
