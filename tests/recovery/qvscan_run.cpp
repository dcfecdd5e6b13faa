/*
 * Starts the qvscan program in a child process with its own settings folder and collects exit
 * code, output and errors. Both public functions end in run(), which differs only in program,
 * arguments and the XDG_CONFIG_HOME it passes on. Their temporary settings folders are static, so
 * settings saved by one call are still there for a later call that uses the same folder.
 */
#include "tests/recovery/qvscan_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {

QvscanRun run(const QString& program, const QStringList& args, const QString& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess qvscan;
    qvscan.setProcessEnvironment(env);
    qvscan.start(program, args);
    QvscanRun run;
    if (!qvscan.waitForFinished(120000)) {
        qvscan.kill();
        qvscan.waitForFinished();
        // Still holds the initial exit code of -1 and empty texts, which is how callers recognise
        // a run that did not finish.
        return run;
    }
    run.exitCode = qvscan.exitCode();
    run.out = qvscan.readAllStandardOutput();
    run.err = qvscan.readAllStandardError();
    return run;
}

} // namespace

QvscanRun RunQvscan(const QStringList& args, const QString& configHome) {
    static QTemporaryDir sharedConfig;
    return run(QStringLiteral(QVSCAN_PATH), args,
               configHome.isEmpty() ? sharedConfig.path() : configHome);
}

// Needs root to change user, and setpriv to do it; without either, the untouched result with -1
// comes back and nothing is started.
QvscanRun RunQvscanUnprivileged(const QStringList& args) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QvscanRun{};
    // The settings folder of the user the tool runs as: the store is read only in his own.
    static QTemporaryDir config;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody ||
        ::chown(QFile::encodeName(config.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
        return QvscanRun{};
    return run(QStringLiteral("setpriv"),
               QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                           QStringLiteral("--clear-groups"), QStringLiteral(QVSCAN_PATH)} +
                   args,
               config.path());
}
