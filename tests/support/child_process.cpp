/*
 * Keeps a table of role functions by name and hands the chosen name to the child in an environment
 * variable, where the same binary looks it up again.
 */
#include "tests/support/child_process.h"

#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QHash>

namespace testing_support {

namespace {

const char* const kRoleVariable = "CORVELLO_TEST_CHILD_ROLE";

// Built on first use, so registrars that run during static initialization find it ready whatever
// the order of the files.
QHash<QString, ChildRole>& roles() {
    static QHash<QString, ChildRole> table;
    return table;
}

} // namespace

bool RegisterChildRole(const char* name, ChildRole role) {
    roles().insert(QString::fromLatin1(name), role);
    return true;
}

bool RunChildRoleIfAsked(int& exitCode) {
    const QString name = QString::fromLocal8Bit(qgetenv(kRoleVariable));
    if (name.isEmpty())
        return false;
    const ChildRole role = roles().value(name);
    // An unregistered name exits with 99 instead of running the tests; mid(1) drops the program's
    // path.
    exitCode = role ? role(QCoreApplication::arguments().mid(1)) : 99;
    return true;
}

void StartChild(QProcess& process, const QString& role, const QStringList& args) {
    StartChildWith(process, role, args, QProcessEnvironment::systemEnvironment());
}

void StartChildWith(QProcess& process, const QString& role, const QStringList& args,
                    QProcessEnvironment env) {
    env.insert(QString::fromLatin1(kRoleVariable), role);
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), args);
}

bool PumpUntilFinished(QProcess& process, int timeoutMs) {
    // Each wait blocks for at most 5 ms, so the parent's events keep running in between.
    return PumpUntil(
        [&] { return process.state() == QProcess::NotRunning || process.waitForFinished(5); },
        timeoutMs);
}

} // namespace testing_support
