#include "core/app/startup.h"

#include "core/app/code_trek.h"
#include "core/app/core_app.h"
#include "core/app/versions.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/files/kw_system.h"
#include "core/files/screen_metrics.h"
#include "core/locale/kw_locale.h"
#include "host/application.h"
#include "host/memory_policy.h"
#include "host/registered_messages.h"

namespace XCore {

namespace {

uint32_t taskbarCreated = 0;
uint32_t activateApplication = 0;

// The platform's application object exists before every unit of the system.
void StartupApplication() {
    host::ReturnLargeBlocksOnFree();
    host::Application::Instance();
}

void StartupMessages() {
    taskbarCreated = host::RegisterWindowMessage(QStringLiteral("TaskbarCreated"));
    activateApplication = host::RegisterWindowMessage(QStringLiteral("KWMActivateApplication"));
}

} // namespace

// The observer comparer, the path macro list, the extent comparer and the shared empty
// progress are made on first use and hold nothing to free; the system image lists have no
// Linux counterpart.
const QList<TXStartupStep>& CoreStartupSteps() {
    static const QList<TXStartupStep> steps{
        {"Host.Application", StartupApplication, host::Application::Shutdown},
        {"XCore.Errors", StartupErrorRegistry, ShutdownErrorRegistry},
        {"XCore.Version", StartupVersion, ShutdownVersion},
        {"XCore.App", StartupCoreApp, ShutdownCoreApp},
        {"XPlatform.System.Metrics", StartupScreenMetrics, nullptr},
        {"XPlatform.System", StartupSystem, ShutdownSystem},
        {"XPlatform.Messages", StartupMessages, nullptr},
        {"XCore.Locale", StartupLocale, ShutdownLocale},
        {"XCode.Trek", StartupCodeTrek, ShutdownCodeTrek},
        {"XCore.Filers", RegisterFilerClasses, UnregisterFilerClasses},
    };
    return steps;
}

void RunStartupSteps(const QList<TXStartupStep>& steps) {
    for (const TXStartupStep& step : steps)
        step.Start();
}

void RunShutdownSteps(const QList<TXStartupStep>& steps) {
    for (qsizetype i = steps.size() - 1; i >= 0; --i)
        if (steps[i].Stop)
            steps[i].Stop();
}

void Startup() {
    RunStartupSteps(CoreStartupSteps());
}

void Shutdown() {
    RunShutdownSteps(CoreStartupSteps());
}

uint32_t TaskbarCreatedMessage() {
    return taskbarCreated;
}

uint32_t ActivateApplicationMessage() {
    return activateApplication;
}

} // namespace XCore
