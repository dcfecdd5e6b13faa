#pragma once
// The start-up order of the interface framework's process-wide objects, after the core's.
#include "core/app/startup.h"

namespace XLoom {

// The service manager, the application object, the version service, the command line.
const QList<XCore::TXStartupStep>& AppStartupSteps();
// The core's steps, then the framework's; Shutdown in reverse.
void Startup();
void Shutdown();

} // namespace XLoom
