/*
 * Carries out a script's items in order and sorts the undo steps they yield. Run first has
 * CheckItemPlaces judge prepared copies of all items that will run, so a refusal there comes
 * before anything is changed; runItem then prepares, judges again and executes each item, and
 * route hands its steps on. Failures travel through the shared XError, cleared before each item.
 * When a pass ends early, the steps already routed stay in their logs for the caller to deal with.
 */
#include "setup/engine/item_runner.h"

#include "setup/actions/delete_roots.h"
#include "setup/base/xerrors.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/engine/log_guard.h"
#include "setup/engine/ui_engine.h"

#include "host/owned.h"

#include <algorithm>
#include <cmath>

namespace XInstall {

// Reads the shared error, so it must be called before the next Clear. Two codes name the text
// stored with the error; the rest name the step by its progress text.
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

TXItemRunner::TXItemRunner(const QList<TXUndo*>& logs, const QList<TXInstallPlaces>& logPlaces,
                           const TXInstallPlaces& runPlaces, TXUndo& temporaryLog, bool demo,
                           ProgressCallback progress)
    : logs_(logs), logPlaces_(logPlaces), runPlaces_(runPlaces), temporaryLog_(temporaryLog),
      demo_(demo), progress_(std::move(progress)) {}

const TXInstallPlaces& TXItemRunner::PlacesOf(const TXUICustomItem& item) const {
    if (demo_ || item.Section == isTemp || item.LogIdx >= logPlaces_.size())
        return runPlaces_;
    return logPlaces_[item.LogIdx];
}

void RefusePlace(int index, const QString& place) {
    // Items are counted from 0 but told from 1, so index 4 is shown as 5.
    ShowInstallMessage(
        SafeFormat(LgText(QStringLiteral("ymqrpltsvakz")), {QString::number(index + 1), place}),
        LgText(QStringLiteral("yckqpmvtpmwq")), miError);
}

bool CheckItemPlaces(const TXUIItemList& items,
                     const std::function<bool(const TXUICustomItem&)>& runs,
                     const std::function<const TXInstallPlaces&(const TXUICustomItem&)>& placesOf) {
    for (int i = 0; i < items.Count(); ++i) {
        const TXUICustomItem* item = items.Items(i);
        if (!runs(*item))
            continue;
        // The copy is prepared as the item will be, with the run's folders in its texts.
        host::Owned<TXUICustomItem> copy(CloneObject(item));
        // Set beforehand for the case that no copy could be made and Accepts is not reached.
        QString place = item->ClassName();
        bool accepted = false;
        try {
            if (copy)
                copy->Prepare();
            // The places are chosen by the original item, while the prepared copy is what gets
            // judged.
            accepted = copy && placesOf(*item).Accepts(*copy, &place);
        } catch (...) {
            // An item that cannot be prepared counts as refused, and its class name replaces
            // whatever place was noted.
            place = item->ClassName();
        }
        if (!accepted) {
            RefusePlace(i, place);
            return false;
        }
    }
    return true;
}

QStringList TXItemRunner::Folders() const {
    QStringList folders = runPlaces_.Folders();
    for (const TXInstallPlaces& places : logPlaces_)
        folders << places.Folders();
    return folders;
}

bool TXItemRunner::Run(const TXUIItemList& items) {
    if (!CheckItemPlaces(
            items, [](const TXUICustomItem& item) { return item.CanRun(); },
            [this](const TXUICustomItem& item) -> const TXInstallPlaces& {
                // The lambda's return type must stay spelled out: without it a copy would be
                // returned, and the caller would hold a reference to a destroyed object.
                return PlacesOf(item);
            }))
        return false;
    // What the items remove (a file replaced, a delete item) is reached from the folders of
    // their places.
    const TXDeleteRoots roots(Folders());
    const int count = items.Count();
    for (int i = 0; i < count; ++i) {
        TXUICustomItem* item = items.Items(i);
        if (item->CanRun() && !runItem(*item, i, count))
            return false;
    }
    return true;
}

bool TXItemRunner::runItem(TXUICustomItem& item, int index, int count) {
    // Makes sure that a code found after the execution belongs to this item.
    XError().Clear();
    QString text;
    TXUIItemList undo;
    bool done = false;
    try {
        item.Prepare();
        item.Describe(text);
        // Percent of the items before this one, but at least 1: of three items the first shows 1,
        // the second 33 and the third 67.
        if (progress_)
            progress_(item.Section, std::max(1, int(std::lround(double(index) / count * 100))),
                      text);
        QString place;
        if (!PlacesOf(item).Accepts(item, &place)) {
            // A place changed since the check (a link put there): the pass ends here.
            RefusePlace(index, place);
            return false;
        }
        // The same when a folder of the places is no longer the user's alone, or one the
        // pass made is not his (made by another below a sticky folder before the pass).
        if (const TXFolderCheck rule = PlacesOf(item).FolderRefusal();
            rule != TXFolderVerdict::Usable) {
            ShowInstallMessage(InstallFolderRefusal(PlacesOf(item).OwnFolder, rule),
                               LgText(QStringLiteral("yckqpmvtpmwq")), miError);
            return false;
        }
        if (item.IsUndo) {
            // An undo item is not executed now; its copy becomes a step of the log, to be carried
            // out at uninstallation.
            if (TXUICustomItem* copy = CloneObject(&item))
                undo.Add(copy);
            done = true;
        } else {
            done = item.Execute(undo);
        }
    } catch (...) {
        // Keeps a more exact code that the item set before it raised.
        XError().SetIfEmpty(xieItemRaised, 0, text);
    }
    // A code outweighs a True from Execute. Only eoAbort ends the pass; eoShow tells the failure
    // and goes on, and other options go on silently.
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

// Takes every step out of Undo, from the front so that their order is kept, and each ends in the
// temporary log, in the item's log or freed. Temporary steps are kept even when the item failed,
// while those of a log need it done.
void TXItemRunner::route(TXUICustomItem& item, TXUIItemList& undo, bool done) {
    const bool temporary = demo_ || item.Section == isTemp;
    const int logIdx = !demo_ && item.LogIdx < logs_.size() ? item.LogIdx : kNoLog;
    TXUndo* log = logIdx != kNoLog ? logs_[logIdx] : nullptr;
    while (undo.Count() > 0) {
        TXUICustomItem* step = undo.Items(0);
        undo.Extract(step);
        if (temporary) {
            temporaryLog_.Items().Add(step);
            continue;
        }
        // A second copy is kept with its log index for taking back a failed installation, also for
        // steps that go to no log. Undo items are left out, since nothing was done for them yet.
        if (done && TXLogGuard::IsUndoClass(*step) && !item.IsUndo)
            if (TXUICustomItem* copy = CloneObject(step)) {
                doneUndo_.Add(copy);
                done_ << DoneStep{logIdx, copy};
            }
        if (done && log && TXLogGuard::IsUndoClass(*step))
            log->Items().Add(step);
        else
            step->Free();
    }
}

} // namespace XInstall
