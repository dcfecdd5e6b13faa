/*
 * Passes a launch to the installed launcher as it is, or else has DesktopCommand check it and
 * starts the result as a detached process.
 */
#include "host/shell_launcher.h"

#include <QProcess>
#include <mutex>

namespace host {

namespace {

std::mutex launcherLock;
ShellLauncher customLauncher;

bool DesktopLaunch(const ShellLaunch& launch) {
    QString program;
    QStringList arguments;
    if (!DesktopCommand(launch, program, arguments))
        return false;
    // True means only that the process started; its exit status is not seen.
    return QProcess::startDetached(program, arguments, launch.Directory);
}

} // namespace

bool DesktopCommand(const ShellLaunch& launch, QString& program, QStringList& arguments) {
    const bool known =
        launch.Verb == QLatin1String("open") || launch.Verb == QLatin1String("explore");
    if (!known || launch.Target.isEmpty() || !launch.Parameters.isEmpty())
        return false;
    // A target that looks like an option would be read as one.
    if (launch.Target.startsWith(u'-'))
        return false;
    // The outputs are written only after every check, so a refused launch leaves the caller's
    // values unchanged.
    program = QStringLiteral("xdg-open");
    arguments = QStringList{launch.Target};
    return true;
}

bool LaunchShell(const ShellLaunch& launch) {
    ShellLauncher launcher;
    {
        // Copied under the lock and called outside it, so a launcher may replace itself.
        std::lock_guard guard(launcherLock);
        launcher = customLauncher;
    }
    return launcher ? launcher(launch) : DesktopLaunch(launch);
}

void SetShellLauncher(ShellLauncher launcher) {
    std::lock_guard guard(launcherLock);
    customLauncher = std::move(launcher);
}

} // namespace host
