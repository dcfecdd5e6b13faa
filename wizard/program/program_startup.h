#pragma once
// The program's main routine: the application's title and style, one instance per user
// session, the process-wide start-up, the main data module and the message loop, then the
// teardown in reverse.
#include "core/app/startup.h"
#include "wizard/program/uniq.h"

namespace XQV {

// The program's title: the name other programs of the user (the installer) reach it by.
inline const QString kProgramTitle = QStringLiteral("Velmora Corvello");

// After the framework's steps: the skins and pictures, the classes of language containers
// and of the news list.
const QList<XCore::TXStartupStep>& ProgramStartupSteps();

// Ends the program without asking: the application is terminated, so that running work
// stops, and the main loop ends, after which the teardown waits for and frees that work. The
// program's answer to the system asking it to end.
void EndProgram();

// Runs the program inside the Qt application that exists already; the exit status. A second
// start while another copy runs in the user's session makes nothing, shows nothing and
// returns 0 at once.
int RunProgram(TUniQ::TXSetup setup);

} // namespace XQV
