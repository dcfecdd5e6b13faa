/*
 * Keeps one process-wide set of dialogs and has each engine override call the one set at that
 * moment, or the base class when it is empty.
 */
#include "setup/engine/install_engine.h"

namespace XInstall {

X_DEFINE_CLASS(TXInstallEngine)

namespace {

TXInstallDialogs& Dialogs() {
    static TXInstallDialogs dialogs;
    return dialogs;
}

} // namespace

// Replaces the whole set, so a dialog left empty in the new one falls back to the base class.
void SetInstallDialogs(TXInstallDialogs dialogs) {
    Dialogs() = std::move(dialogs);
}

int TXInstallEngine::ShowLanguageDialog(const QString& caption) {
    const auto& dialog = Dialogs().Language;
    return dialog ? dialog(*this, caption) : TXCustomInstallEngine::ShowLanguageDialog(caption);
}

int TXInstallEngine::ShowStartDialog(const QString& caption) {
    const auto& dialog = Dialogs().Start;
    return dialog ? dialog(*this, caption) : TXCustomInstallEngine::ShowStartDialog(caption);
}

bool TXInstallEngine::ShowInstallDialog() {
    const auto& dialog = Dialogs().Install;
    return dialog ? dialog(*this) : TXCustomInstallEngine::ShowInstallDialog();
}

} // namespace XInstall
