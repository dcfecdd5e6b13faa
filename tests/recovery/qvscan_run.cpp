#include "tests/recovery/qvscan_run.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

QvscanRun RunQvscan(const QStringList& args, const QString& configHome) {
    static QTemporaryDir sharedConfig;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               configHome.isEmpty() ? sharedConfig.path() : configHome);
    QProcess qvscan;
    qvscan.setProcessEnvironment(env);
    qvscan.start(QVSCAN_PATH, args);
    QvscanRun run;
    if (!qvscan.waitForFinished(120000)) {
        qvscan.kill();
        qvscan.waitForFinished();
        return run;
    }
    run.exitCode = qvscan.exitCode();
    run.out = qvscan.readAllStandardOutput();
    run.err = qvscan.readAllStandardError();
    return run;
}
