#pragma once
// The settings store's trouble in words: why the store could not be read or believed, or why
// a change could not be saved, naming the folder or file concerned.
#include "host/registry_folder.h"

#include <QString>

namespace XInstall {

// Why a file could not be written, in words, for the system error Error. AtFile: the file
// itself refused the change (its folder let a new file be made beside it).
QString WriteErrorText(int error, bool atFile = false);

// One sentence for Problem: the settings file or folder it names and why it could not be read,
// used or saved; empty for no problem. The place is the file when it is StoreFile (when
// given), else when it is the file of one of the store's hives.
QString StoreProblemText(const host::RegistryProblem& problem, const QString& storeFile = {});

} // namespace XInstall
