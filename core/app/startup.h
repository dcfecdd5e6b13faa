#pragma once
// The start-up order of the core's process-wide objects. Startup runs after the Qt
// application object exists; Shutdown undoes it in reverse order. Nothing is made in
// static constructors.
#include <QList>
#include <cstdint>

namespace XCore {

struct TXStartupStep {
    const char* Unit;
    void (*Start)();
    void (*Stop)(); // nullptr when the step leaves nothing to free
};

// The platform's application object, errors, version, core application, screen metrics, system,
// registered messages, locale, trace collector, the classes that filers create by name.
const QList<TXStartupStep>& CoreStartupSteps();
void RunStartupSteps(const QList<TXStartupStep>& steps);
void RunShutdownSteps(const QList<TXStartupStep>& steps);
void Startup();
void Shutdown();

// The numbers of the registered window messages "TaskbarCreated" and
// "KWMActivateApplication" (0 before start-up).
uint32_t TaskbarCreatedMessage();
uint32_t ActivateApplicationMessage();

} // namespace XCore
