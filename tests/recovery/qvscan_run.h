#pragma once
// Runs the qvscan tool as a user would and keeps what it said.
#include <QByteArray>
#include <QStringList>

struct QvscanRun {
    int exitCode = -1; // -1: it did not end within two minutes
    QByteArray out;
    QByteArray err;
};

// ConfigHome is the XDG config folder the tool keeps its settings in; by default one
// temporary folder for the whole test run, so that the user's settings are never touched.
QvscanRun RunQvscan(const QStringList& args, const QString& configHome = QString());

// Runs the tool as a user without root (nobody, no groups), as most people start it; the
// exit code stays -1 when this process cannot change its user.
QvscanRun RunQvscanUnprivileged(const QStringList& args);
