/*
 * Turns a store problem or a system error number into a sentence for the user, built from texts
 * looked up by key. StoreProblemText picks the sentence by the problem's kind and puts in the
 * place and, for most kinds, a cause. The cause of a failed save comes from WriteErrorText, that
 * of a failed read or check from CauseText; both fall back on the system's own words for the error
 * number.
 */
#include "setup/engine/store_problem.h"

#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"

#include "host/registry.h"

#include <QFile>
#include <cerrno>

namespace XInstall {

namespace {

QString Text(const char* key) {
    return LgText(QLatin1String(key));
}

QString SystemErrorText(int error) {
    return SafeFormat(Text("ymoktzvjqhql"), {qt_error_string(error)});
}

// Why the folder or file of Problem could not be read or used.
QString CauseText(const host::RegistryProblem& problem) {
    switch (problem.kind) {
    case host::RegistryProblem::OtherOwner:
        return Text("ymwuwjnombuu");
    case host::RegistryProblem::OthersMayWrite:
        return Text("ymkmuzblwdtr");
    case host::RegistryProblem::Link:
        return Text("ymkmcfeqbucx");
    case host::RegistryProblem::NotAFolder:
        return Text("ymtswytturpw");
    case host::RegistryProblem::NotAFile:
        return Text("ymlsaaeondxe");
    case host::RegistryProblem::Damaged:
        return Text("ymezowgjnlvu");
    default:
        // Zero names no error, so EIO stands in for it and the sentence still gives a reason.
        return SystemErrorText(problem.error != 0 ? problem.error : EIO);
    }
}

// Whether Place is the file of one of the store's hives (not one of their folders).
bool IsStoreFile(const QString& place) {
    return place == host::Registry::HiveFileName(host::RegistryHive::CurrentUser) ||
           place == host::Registry::HiveFileName(host::RegistryHive::LocalMachine);
}

} // namespace

QString WriteErrorText(int error, bool atFile) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Text("ymywxzbsdanc");
    case EROFS:
        return Text("ymsfinqdcljc");
    case EACCES:
    case EPERM:
        // The one case where atFile counts: a refused permission reads differently for the file
        // and for its folder.
        return Text(atFile ? "ymsmwjonnuyh" : "ympccelrepba");
    default:
        return SystemErrorText(error);
    }
}

QString StoreProblemText(const host::RegistryProblem& problem, const QString& storeFile) {
    // A given storeFile decides alone: with storeFile "/a/s" the place "/a" is not the file, and
    // the hives' files are not looked at.
    const bool atFile =
        storeFile.isEmpty() ? IsStoreFile(problem.place) : problem.place == storeFile;
    switch (problem.kind) {
    // Needs its own case, as the default would report an I/O error where there is no problem.
    case host::RegistryProblem::None:
        return {};
    case host::RegistryProblem::Busy:
        return SafeFormat(Text("ymniehgoiaac"), {problem.place});
    case host::RegistryProblem::NotWritten:
        return SafeFormat(Text("ymenzjlesoez"),
                          {problem.place, WriteErrorText(problem.error, atFile)});
    default:
        return SafeFormat(Text(atFile ? "ymopwqzxbhpa" : "ymtzrcgbofhr"),
                          {problem.place, CauseText(problem)});
    }
}

} // namespace XInstall
