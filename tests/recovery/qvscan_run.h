#pragma once
// Runs the qvscan tool as a user would and keeps what it said.
#include <QByteArray>
#include <QStringList>

struct QvscanRun {
    int exitCode = -1; // -1: it did not end within two minutes
    QByteArray out;
    QByteArray err;
};

QvscanRun RunQvscan(const QStringList& args);
