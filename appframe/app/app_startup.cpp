/*
 * Adds one start-up step to those of the core and runs it through the core's step runner.
 */
#include "appframe/app/app_startup.h"

#include "appframe/app/app_services.h"
#include "appframe/app/kw_app.h"
#include "appframe/app/kw_params.h"

namespace XLoom {

namespace {

void StartupApp() {
    // The manager comes first because RegisterDefaultAppService silently registers nothing without
    // it; ShutdownApp takes the same objects down in the opposite order.
    StartupAppServices();
    StartupKWApp();
    RegisterDefaultAppService();
    StartupKWParams();
}

void ShutdownApp() {
    ShutdownKWParams();
    ShutdownKWApp();
    ShutdownAppServices();
}

} // namespace

const QList<XCore::TXStartupStep>& AppStartupSteps() {
    static const QList<XCore::TXStartupStep> steps{
        {"XLoom.App", StartupApp, ShutdownApp},
    };
    return steps;
}

void Startup() {
    XCore::Startup();
    XCore::RunStartupSteps(AppStartupSteps());
}

void Shutdown() {
    XCore::RunShutdownSteps(AppStartupSteps());
    XCore::Shutdown();
}

} // namespace XLoom
