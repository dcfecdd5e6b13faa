/*
 * Turns a verb, a name and a parameter text into one launch request: the verb is checked first,
 * then the name is resolved to a target, and a failure at either step ends the call before
 * anything is launched.
 */
#include "appframe/shell/shell_execute.h"

#include "core/base/text_compare.h"
#include "core/files/kw_system.h"
#include "host/shell_launcher.h"

#include <QProcess>

namespace XLoom {

namespace {

// The system verb of a verb text; -1 for one the desktop does not offer.
int VerbOf(const QString& verb) {
    if (verb.isEmpty() || XCore::SameTextAscii(verb, QStringLiteral("open")))
        return XCore::svOpen;
    if (XCore::SameTextAscii(verb, QStringLiteral("explore")))
        return XCore::svExplore;
    // Any other verb, such as "print", ends as False in ShellExecuteFile before the name is looked
    // at.
    return -1;
}

} // namespace

bool ShellExecuteFile(const QString& verb, const QString& fileName, const QString& parameters,
                      const QString& directory) {
    try {
        const int systemVerb = VerbOf(verb);
        if (systemVerb < 0)
            return false;
        const QString target = XCore::ShellTarget(systemVerb, fileName, directory);
        if (target.isEmpty())
            return false;
        host::ShellLaunch launch;
        launch.Verb =
            systemVerb == XCore::svOpen ? QStringLiteral("open") : QStringLiteral("explore");
        launch.Target = target;
        // Double quotes keep words together: a "b c" becomes the two arguments a and b c.
        launch.Parameters = QProcess::splitCommand(parameters);
        launch.Directory = directory;
        return host::LaunchShell(launch);
    } catch (...) {
        // Callers see an exception as the same False as a refused target.
        return false;
    }
}

} // namespace XLoom
