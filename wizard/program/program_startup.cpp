#include "wizard/program/program_startup.h"

#include "appframe/app/app_startup.h"
#include "appframe/app/kw_app.h"
#include "appframe/controls/command_frame.h"
#include "appframe/language/language.h"
#include "appframe/language/language_filer.h"
#include "appframe/skin/skin_startup.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "host/application.h"
#include "host/owned.h"
#include "host/termination_signals.h"
#include "online/servers.h"
#include "online/toc_filers.h"

#include <QApplication>

namespace XQV {

namespace {

void startupLanguageClasses() {
    XLoom::StartupLanguageFiler();
}

void startupSkins() {
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());
}

void shutdownSkins() {
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
}

} // namespace

const QList<XCore::TXStartupStep>& ProgramStartupSteps() {
    static const QList<XCore::TXStartupStep> steps{
        {"XLoom.Skins", &startupSkins, &shutdownSkins},
        {"XLoom.Lg.Filer", &startupLanguageClasses, &XLoom::ShutdownLanguage},
        {"XLoom.Net.Toc", &XLoom::StartupTocFilers, &XLoom::ShutdownTocFilers},
    };
    return steps;
}

void EndProgram() {
    XLoom::TerminateApp();
    // Every loop ends, a dialog's too, and no window is asked first: quit would ask the main
    // window, which asks the user whether to stop running work.
    host::EndEventLoops(0);
}

int RunProgram(TUniQ::TXSetup setup) {
    QApplication::setApplicationDisplayName(kProgramTitle);
    XLoom::Startup();
    if (host::Application* app = host::Application::Instance())
        app->SetTitle(kProgramTitle);
    // Another copy runs in this session: nothing is made or shown, and that copy is left alone.
    if (!XLoom::IsFirstAppInstance(kProgramTitle)) {
        XLoom::Shutdown();
        return 0;
    }
    XCore::RunStartupSteps(ProgramStartupSteps());
    XLoom::SelectSkin(XLoom::ProjectStyleName());
    int exitCode = 0;
    {
        host::Owned<TUniQ> uniQ(CreateUniQ(nullptr, std::move(setup)));
        // The engine built the wizard window as the application's main form; a loop with no
        // window to end it would leave an invisible process behind.
        if (QWidget* mainForm = XLoom::ApplicationMainForm()) {
            mainForm->show();
            // Asked by the system to end (a logout, a shutdown), the program ends through its
            // teardown: work stops between files and the settings are saved.
            host::TerminationSignals endRequests(&EndProgram);
            exitCode = QApplication::exec();
        } else {
            qWarning("corvel: no window to show");
            exitCode = 1;
        }
    }
    XLoom::ShutdownDefaultServers();
    XCore::RunShutdownSteps(ProgramStartupSteps());
    XLoom::Shutdown();
    return exitCode;
}

} // namespace XQV
