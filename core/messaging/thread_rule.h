#pragma once
// The threading rule of notifications. An observable bound to an engine belongs to the main
// thread: its observers run under its list's monitor and notify further observables in turn,
// so the order in which those monitors are taken is only safe while one thread takes them.
// Another thread reaches such an observable by posting through its engine. A breach goes to
// the installed handler: the sanitizer and thread builds install one that reports it and
// aborts; other builds check nothing unless a handler is installed (the tests install one).
#include "host/object.h"

#include <QString>

namespace XCore {

struct TXThreadRuleBreach {
    uint32_t ThreadId = 0;
    QString Target;  // the class of the observable or engine that was reached
    QString Message; // the class of the aspect or command it was given
};

// What the breach says to a developer.
QString DescribeThreadRuleBreach(const TXThreadRuleBreach& breach);

using TXThreadRuleHandler = void (*)(const TXThreadRuleBreach&);
// Installs Handler (nil: nothing is checked) and returns the one installed before.
TXThreadRuleHandler SetThreadRuleHandler(TXThreadRuleHandler handler);
// Writes the breach and the calling stack to the standard error, then aborts.
[[noreturn]] void AbortOnThreadRuleBreach(const TXThreadRuleBreach& breach);
// The handler a process starts with: AbortOnThreadRuleBreach in the sanitizer and thread
// builds, nil in the others.
TXThreadRuleHandler DefaultThreadRuleHandler();

// Called where an engine-bound observable notifies its observers (Target: the observable)
// and where an engine runs a sent message (Target: the engine). Off the main thread, hands
// a breach to the handler, unless Target is a worker: a worker announces the end of its task
// and the files a scan finds to its observers on the task's own thread.
void CheckThreadRule(host::Object& target, const host::Object* message);

} // namespace XCore
