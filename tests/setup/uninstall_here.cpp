/*
 * Runs the uninstall engine inside the calling process and looks up entries in the list of
 * installed programs by their key or their log. A run puts a command line naming the log into the
 * process-wide parameters, hands progress to the caller's callback, then restores the parameters
 * and resets the hives before it turns the engine's state into an exit status.
 */
#include "tests/setup/uninstall_here.h"

#include "setup/actions/registry_actions.h"
#include "setup/actions/uninstall_entry.h"
#include "setup/base/string_functions.h"
#include "setup/base/xparameters.h"
#include "setup/engine/uninstall_engine.h"

#include "host/owned.h"
#include "host/registry.h"

#include <algorithm>

namespace XInstallTests {

using namespace XInstall;

QString EntryKeyOf(const QString& name) {
    return QLatin1String(kUninstallKey) + u'\\' + name;
}

int UninstallHere(const QString& log,
                  const std::function<void(TXUISection, const QString&)>& onStep) {
    const QStringList parameters = GetParameters().Items;
    // The uninstaller is a program of its own: it reads the folder list again at its start.
    ResetPathValues();
    GetParameters().Items = {QStringLiteral("kwuninstall"),
                             QStringLiteral("/file:\"") + log + u'"'};
    host::Owned<TXCustomUninstallEngine> engine(host::Construct<TXCustomUninstallEngine>(nullptr));
    engine->OnProgress = [&](TXUISection section, int, const QString& text) {
        if (onStep)
            onStep(section, text);
    };
    engine->Run();
    GetParameters().Items = parameters;
    host::Registry::ResetHives();
    if (!engine->Uninstalled())
        return 1;
    // Uninstalled() alone is not enough for 0: one item still in the engine's log, or one refused
    // step, gives 2.
    return engine->Log()->Items().Count() == 0 && engine->Refused().isEmpty() ? 0 : 2;
}

bool EntryNames(const QString& log) {
    const QList<TXUninstallEntry> entries = ReadUninstallEntries({kHKeyCurrentUser});
    return std::any_of(entries.begin(), entries.end(),
                       [&](const TXUninstallEntry& entry) { return entry.Log == log; });
}

} // namespace XInstallTests
