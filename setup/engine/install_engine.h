#pragma once
// The install engine with its three dialogs: the language dialog, the start dialog (install
// or run a demo) and the install dialog (the installation wizard). The installer's wizard
// provides them through SetInstallDialogs; an engine asks whatever is set when it shows one.
#include "setup/engine/custom_install_engine.h"

#include <functional>

namespace XInstall {

class TXInstallEngine;

// Each dialog is shown modally with the engine it works for; the language and start dialogs
// get the script's title as their caption. Results: the language dialog 1 (OK) or 2
// (Cancel); the start dialog 1 (Install), 6 (Run in DEMO Mode) or 2 (Cancel); the install
// dialog whether the installation was made. A dialog left empty answers as when the user
// takes its first choice (the install dialog: nothing installed, False).
struct TXInstallDialogs {
    std::function<int(TXInstallEngine& engine, const QString& caption)> Language;
    std::function<int(TXInstallEngine& engine, const QString& caption)> Start;
    std::function<bool(TXInstallEngine& engine)> Install;
};
void SetInstallDialogs(TXInstallDialogs dialogs);

class TXInstallEngine : public TXCustomInstallEngine {
    X_OBJECT(TXInstallEngine, TXCustomInstallEngine)
public:
    explicit TXInstallEngine(host::Component* owner = nullptr) : TXCustomInstallEngine(owner) {}

protected:
    int ShowLanguageDialog(const QString& caption) override;
    int ShowStartDialog(const QString& caption) override;
    bool ShowInstallDialog() override;
};

} // namespace XInstall
