#pragma once
// Programs that must not run while they are installed over: for each application of a
// script whose instance lock is held, the program is asked to close over its channel (when
// it names its windows), given six seconds, and then the user is asked to close it until it
// is gone or the user gives up.
#include "setup/script/script.h"

#include <functional>

namespace XInstall {

// Waits Ms milliseconds while events run; tests replace it (an empty hook restores the
// plain wait).
using TXProgramCloseWait = std::function<void(int ms)>;
void SetProgramCloseWait(TXProgramCloseWait wait);

using TXRunningProgress = std::function<void(TXUISection kind, int percent, const QString& text)>;

// True when every application of Apps may be installed over; False when the user gave up
// on one (the others are still checked). The application items' macros are expanded.
bool CheckRunningApps(TXUIAppCollection& apps, const TXRunningProgress& progress);

} // namespace XInstall
