#pragma once
// The installer's dialogs as the install engine shows them: the language dialog, the start
// dialog and the installation wizard, each made fresh, shown modally and released.
#include "setup/engine/install_engine.h"

namespace XInstall {

// 1 (Next) or 2 (Cancel); the language chosen stays loaded.
int ShowInstallLgDialog(TXInstallEngine& engine, const QString& caption);
// 1 (Install), 6 (Run in DEMO Mode) or 2 (closed).
int ShowStartInstallDemoDialog(TXInstallEngine& engine, const QString& caption);
// Whether the wizard installed.
bool ShowInstallDialog(TXInstallEngine& engine);

// The three, for SetInstallDialogs.
TXInstallDialogs InstallWizardDialogs();

} // namespace XInstall
