#include "setup/engine/install_ending.h"

#include "setup/actions/delete_roots.h"
#include "setup/actions/file_actions.h"
#include "setup/base/xstring.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/shared_folders.h"
#include "setup/engine/ui_engine.h"
#include "setup/engine/uninstall_log.h"
#include "setup/script/file_items.h"
#include "setup/script/system_items.h"

#include "host/owned.h"

#include <memory>
#include <vector>

namespace XInstall {

namespace {

// What a failed installation takes back of one application's steps.
enum class TXTakeBack { Nothing, Everything, WhatTheEarlierLogLacks };

// Whether every log's uninstaller (its application's UIExe) is a regular file, looked at from
// the folders of the pass's places without following a link; when one is not, a message
// names it as the failure of an eoAbort item is told.
bool UninstallersInPlace(const QList<TXUndo*>& logs, const TXItemRunner& runner) {
    const TXDeleteRoots roots(runner.Folders());
    for (const TXUndo* log : logs) {
        if (log->AppItems()->Count() == 0)
            continue;
        const QString program = log->AppItems()->Items(0)->UIExe;
        const QString folder = ParentFolder(program);
        if (IsInstallPath(program) && !program.endsWith(u'/') && !folder.isEmpty() &&
            TXDeleteRoots::Reach(folder).KindOf(program.mid(folder.size())) == TXEntryKind::File)
            continue;
        ShowInstallMessage(SafeFormat(LgText(QStringLiteral("ymfqxoluwdnc")), {program}) +
                               QStringLiteral("\r\n") + LgText(QStringLiteral("ymljpntgjhbj")),
                           LgText(QStringLiteral("yckqpmvtpmwq")), miError);
        return false;
    }
    return true;
}

} // namespace

bool EndInstallation(bool passed, const QList<TXUndo*>& logs,
                     const QList<TXUninstallEntry>& entriesBefore, const TXItemRunner& runner,
                     TXUIItemList& takeBack) {
    // An entry names its uninstaller: one that is not there could never remove the
    // installation, whatever the items' ErrorOptions let pass.
    passed = passed && UninstallersInPlace(logs, runner);
    // Whether this installation wrote each log file.
    QList<bool> written(logs.size(), false);
    bool saveFailed = false;
    if (passed) {
        // A log is saved with its entry: one that no entry names (the store could not be
        // written) could never be removed by it.
        const QList<TXUninstallEntry> entries = ReadUninstallEntries(UninstallEntryRoots());
        for (qsizetype i = 0; i < logs.size(); ++i) {
            ShareFoldersMadeByOthers(*logs[i], entriesBefore);
            written[i] = SaveUninstallLog(*logs[i], entriesBefore);
            saveFailed = saveFailed || !written[i] || !NamedByAnEntry(*logs[i], entries);
        }
    }
    if (passed && !saveFailed)
        return true;

    QList<TXTakeBack> verdicts;
    std::vector<std::unique_ptr<TXUIItemList>> earlier;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        TXUndo& log = *logs[i];
        earlier.push_back(std::make_unique<TXUIItemList>());
        if (!NamedByAnEntry(log, entriesBefore)) {
            verdicts << TXTakeBack::Everything;
            continue;
        }
        // A pass that ended early leaves its steps to the entry's log; one that did nothing
        // for this application leaves the earlier log as it is.
        if (!passed && log.Items().Count() > 0) {
            written[i] = SaveUninstallLog(log, entriesBefore);
            saveFailed = saveFailed || !written[i];
        }
        if (written[i] || log.Items().Count() == 0) {
            verdicts << TXTakeBack::Nothing;
            continue;
        }
        ReadEarlierSteps(log, entriesBefore, *earlier.back());
        verdicts << TXTakeBack::WhatTheEarlierLogLacks;
    }

    // The registry steps are undone after the others: on a full disk the room the files
    // free lets the settings store be saved again.
    TXUIItemList files;
    for (const TXItemRunner::DoneStep& step : runner.Done()) {
        const TXTakeBack verdict =
            step.Log == TXItemRunner::kNoLog ? TXTakeBack::Everything : verdicts[step.Log];
        const bool back =
            verdict == TXTakeBack::Everything || (verdict == TXTakeBack::WhatTheEarlierLogLacks &&
                                                  !HoldsSameItem(*earlier[step.Log], *step.Undo));
        if (!back)
            continue;
        if (TXUICustomItem* copy = CloneObject(step.Undo))
            (dynamic_cast<TXUICustomRegItem*>(copy) ? takeBack : files).Add(copy);
    }
    MoveItems(files, takeBack);
    // A first installation's log that was written goes first.
    for (qsizetype i = 0; i < logs.size(); ++i)
        if (verdicts[i] == TXTakeBack::Everything && written[i]) {
            auto* deleteLog = host::Construct<TXUIDelFileItem>();
            deleteLog->FileName = logs[i]->AppItems()->Items(0)->UILog;
            takeBack.Add(deleteLog);
        }
    if (saveFailed)
        ShowInstallMessage(LgText(QStringLiteral("ymxueqqcarub")),
                           LgText(QStringLiteral("yckqpmvtpmwq")), miError);
    return false;
}

} // namespace XInstall
