/*
 * Builds each dialog on demand, runs it application-modal and turns its outcome into the value
 * handed back to the engine, with InstallWizardDialogs offering the functions as one set.
 */
#include "setup/wizard/install_dialogs.h"

#include "setup/classes/language_texts.h"
#include "setup/wizard/install_dlg.h"
#include "setup/wizard/install_lg_dlg.h"
#include "setup/wizard/install_texts.h"

#include "host/owned.h"

namespace XInstall {

namespace {

template <typename T> int ShowLanguageForm(const QString& caption) {
    host::Owned<T> form(host::Construct<T>(nullptr, nullptr));
    form->setWindowTitle(caption);
    form->FillLanguages();
    form->setWindowModality(Qt::ApplicationModal);
    const int result = form->exec();
    // exec() gives 0 when a dialog is rejected, as by Escape, and that is reported as 2, the
    // number for Cancel; other results pass unchanged.
    return result == 0 ? 2 : result;
}

} // namespace

int ShowInstallLgDialog(TXInstallEngine&, const QString& caption) {
    return ShowLanguageForm<TXInstallLgDlg>(caption);
}

int ShowStartInstallDemoDialog(TXInstallEngine&, const QString& caption) {
    return ShowLanguageForm<TXStartInstallDemoDlg>(caption);
}

bool ShowInstallDialog(TXInstallEngine& engine) {
    host::Owned<TXInstallDlg> form(host::Construct<TXInstallDlg>(nullptr, nullptr));
    form->SetupPages(&engine);
    // The shown window is captioned by the dialog, not by the script's title.
    form->setWindowTitle(LgText(QLatin1String(InstallTexts::DialogCaption)));
    form->setWindowModality(Qt::ApplicationModal);
    form->exec();
    // The result of exec() is not used: the form's own record tells whether the engine installed.
    return form->Installed();
}

TXInstallDialogs InstallWizardDialogs() {
    return {ShowInstallLgDialog, ShowStartInstallDemoDialog, ShowInstallDialog};
}

} // namespace XInstall
