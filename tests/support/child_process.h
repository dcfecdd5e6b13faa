#pragma once
// Tests that need a second process run their own test binary again in a child role: the
// binary's main sees the role in the environment, runs the role's function instead of the
// tests, and exits with its result. Roles print what they saw on stdout for the parent.
#include <QProcess>
#include <QStringList>

namespace testing_support {

using ChildRole = int (*)(const QStringList& args);

// Registers a role under Name (from a static registrar of a test file).
bool RegisterChildRole(const char* name, ChildRole role);

// Called by the test main once the Qt application exists: when this process was started
// in a role, runs it and stores its exit code in ExitCode, and returns True.
bool RunChildRoleIfAsked(int& exitCode);

// Starts this binary in Role with Args; the child inherits the environment as it is now.
void StartChild(QProcess& process, const QString& role, const QStringList& args);
// The same with the environment Env.
void StartChildWith(QProcess& process, const QString& role, const QStringList& args,
                    QProcessEnvironment env);
// Runs the event loop until the child has ended (at most TimeoutMs); True when it ended.
bool PumpUntilFinished(QProcess& process, int timeoutMs = 20000);

} // namespace testing_support

#define CHILD_ROLE(Name)                                                                           \
    static int childRole_##Name(const QStringList& args);                                          \
    static const bool childRoleRegistered_##Name =                                                 \
        ::testing_support::RegisterChildRole(#Name, childRole_##Name);                             \
    static int childRole_##Name(const QStringList& args)
