#pragma once
// Handing a file, folder or address to the desktop's opener. A launch keeps the verb, the
// target, the parameters and the folder to start in apart, each as arguments of its own:
// nothing is ever composed into a command line, so no text in them is interpreted. Tests
// replace the launcher and see the launch as it was asked for.
#include <QString>
#include <QStringList>
#include <functional>

namespace host {

struct ShellLaunch {
    QString Verb; // "open" or "explore"
    QString Target;
    QStringList Parameters;
    QString Directory; // the folder the opener starts in; empty: the program's own
};

// The program and its arguments that carry Launch out on the desktop: xdg-open with the
// target as its one argument. False for a launch the opener cannot carry out: another verb,
// no target, or parameters (they are for programs, and none is ever started from here).
bool DesktopCommand(const ShellLaunch& launch, QString& program, QStringList& arguments);

// Carries Launch out through the launcher in place (the desktop's by default); True when it
// was started.
bool LaunchShell(const ShellLaunch& launch);

using ShellLauncher = std::function<bool(const ShellLaunch& launch)>;
// Replaces the launcher; an empty function restores the desktop's.
void SetShellLauncher(ShellLauncher launcher);

} // namespace host
