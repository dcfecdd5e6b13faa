#pragma once
// Uninstallations run in the test's own process, as kwuninstall runs them, and what the list of
// installed programs says of a log.
#include "setup/script/script.h"

#include <QString>
#include <functional>

namespace XInstallTests {

// The key of the entry named Name in the current user's list of installed programs.
QString EntryKeyOf(const QString& name);

// Uninstalls with Log in this process as kwuninstall does, OnStep seeing each step's section
// and text before it runs; the exit status kwuninstall would end with.
int UninstallHere(const QString& log,
                  const std::function<void(XInstall::TXUISection, const QString&)>& onStep = {});

// Whether an entry of the current user's list names Log.
bool EntryNames(const QString& log);

} // namespace XInstallTests
