#include "setup/engine/item_runner.h"

#include "setup/base/xerrors.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/ui_engine.h"

#include <algorithm>
#include <cmath>

namespace XInstall {

QString ItemFailureMessage(const QString& progressText) {
    const TXError& error = XError();
    switch (error.Code) {
    case xieCreateFolder:
        return SafeFormat(LgText(QStringLiteral("ymvzlejnlgqq")), {error.Text});
    case xieWriteFile:
        return SafeFormat(LgText(QStringLiteral("ymkmynpuyylj")), {error.Text});
    default:
        return SafeFormat(LgText(QStringLiteral("ymqduihsgvww")), {progressText});
    }
}

TXItemRunner::TXItemRunner(const QList<TXUndo*>& logs, TXUndo& temporaryLog, bool demo,
                           ProgressCallback progress)
    : logs_(logs), temporaryLog_(temporaryLog), demo_(demo), progress_(std::move(progress)) {}

bool TXItemRunner::Run(const TXUIItemList& items) {
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        TXUICustomItem* item = items.Items(i);
        if (item->CanRun() && !runItem(*item, i, count))
            return false;
    }
    return true;
}

bool TXItemRunner::runItem(TXUICustomItem& item, int index, int count) {
    XError().Clear();
    QString text;
    TXUIItemList undo;
    bool done = false;
    try {
        item.Prepare();
        item.Describe(text);
        if (progress_)
            progress_(item.Section, std::max(1, int(std::lround(double(index) / count * 100))),
                      text);
        if (item.IsUndo) {
            if (TXUICustomItem* copy = CloneObject(&item))
                undo.Add(copy);
            done = true;
        } else {
            done = item.Execute(undo);
        }
    } catch (...) {
        XError().SetIfEmpty(xieItemRaised, 0, text);
    }
    if (XError().Code != 0) {
        done = false;
        const QString message = ItemFailureMessage(text);
        const QString caption = LgText(QStringLiteral("yckqpmvtpmwq"));
        if (item.ErrorOptions == eoShow) {
            ShowInstallMessage(message, caption, miError);
        } else if (item.ErrorOptions == eoAbort) {
            ShowInstallMessage(message + QStringLiteral("\r\n") +
                                   LgText(QStringLiteral("ymljpntgjhbj")),
                               caption, miError);
            return false;
        }
    }
    route(item, undo, done);
    return true;
}

void TXItemRunner::route(TXUICustomItem& item, TXUIItemList& undo, bool done) {
    const bool temporary = demo_ || item.Section == isTemp;
    TXUndo* log = !demo_ && item.LogIdx < logs_.size() ? logs_[item.LogIdx] : nullptr;
    while (undo.Count() > 0) {
        TXUICustomItem* step = undo.Items(0);
        undo.Extract(step);
        if (temporary)
            temporaryLog_.Items().Add(step);
        else if (done && log && TXLogGuard::IsUndoClass(*step))
            log->Items().Add(step);
        else
            step->Free();
    }
}

} // namespace XInstall
