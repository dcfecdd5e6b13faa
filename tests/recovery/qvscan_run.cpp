#include "tests/recovery/qvscan_run.h"

#include <QProcess>

QvscanRun RunQvscan(const QStringList& args) {
    QProcess qvscan;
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
