#pragma once
// One pass over a script's install items, as an installation or a demo run makes it: each
// item whose conditions hold is prepared, described to the progress callback and run (an
// undo-only item is copied instead); a failure that recorded an error code is told by the
// item's ErrorOptions (nothing, a message, or a message and the end of the pass); and each
// undo item goes where it belongs: the temporary log for the steps that last only the run
// (and in a demo run for everything), the application's uninstall log for a step that was
// done, nowhere otherwise. The runner also keeps a copy of the undo of every step it did
// (undo-only items do nothing and give none), so that a failed installation can take back
// what no entry will remove.
//
// Before the pass writes anything, every item that will run is checked against the places
// of the installation it belongs to (its application's, whose log gets its undo, or the
// run's for the others): one item outside them refuses the whole pass with a message that
// names the item and the place. Each item is checked again just before it runs, and so are
// its places' own folders under the folder rule (setup/base/folder_trust.h), those the pass
// has made included; what it removes is reached from the folders of the places
// (setup/actions/delete_roots.h).
#include "setup/engine/install_places.h"
#include "setup/script/script.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace XInstall {

// The message for an item's failure by the recorded error code: a folder or a file that
// could not be made (with the error text), else the item's progress text.
QString ItemFailureMessage(const QString& progressText);

// Shows that step Index (0-based) of a pass would touch Place, which is not its
// installation's.
void RefusePlace(int index, const QString& place);
// True when every item of Items that Runs picks keeps to the places PlacesOf gives it,
// checked on a copy prepared as the item will be; otherwise shows the first that does not
// and answers False.
bool CheckItemPlaces(const TXUIItemList& items,
                     const std::function<bool(const TXUICustomItem&)>& runs,
                     const std::function<const TXInstallPlaces&(const TXUICustomItem&)>& placesOf);

class TXItemRunner {
public:
    using ProgressCallback =
        std::function<void(TXUISection kind, int percent, const QString& text)>;

    // Logs are the applications' uninstall logs by LogIdx (none in a demo run), LogPlaces
    // their installations' places, RunPlaces the places of the steps that go to no log; the
    // runner keeps only undo classes in the logs.
    TXItemRunner(const QList<TXUndo*>& logs, const QList<TXInstallPlaces>& logPlaces,
                 const TXInstallPlaces& runPlaces, TXUndo& temporaryLog, bool demo,
                 ProgressCallback progress);

    // Checks the places of every item that will run, then runs Items in order. False when
    // an item lies outside its places (nothing has run then) or an item whose ErrorOptions
    // is eoAbort failed, which ends the pass there.
    bool Run(const TXUIItemList& items);

    // The places Item belongs to.
    const TXInstallPlaces& PlacesOf(const TXUICustomItem& item) const;
    // The folders all the places lie in: what the pass removes, and what undoes its steps,
    // is reached from them (setup/actions/delete_roots.h).
    QStringList Folders() const;

    // A step the pass did, not one that lasts only the run: the undo it recorded (kept by
    // the runner) and the log that undo went to (kNoLog: none).
    static constexpr int kNoLog = -1;
    struct DoneStep {
        int Log = kNoLog;
        const TXUICustomItem* Undo = nullptr;
    };
    // The steps done, in the order they were done.
    const QList<DoneStep>& Done() const { return done_; }

private:
    // Runs one item; False when the pass must end.
    bool runItem(TXUICustomItem& item, int index, int count);
    void route(TXUICustomItem& item, TXUIItemList& undo, bool done);

    QList<TXUndo*> logs_;
    QList<TXInstallPlaces> logPlaces_;
    TXInstallPlaces runPlaces_;
    TXUndo& temporaryLog_;
    bool demo_;
    ProgressCallback progress_;
    TXUIItemList doneUndo_;
    QList<DoneStep> done_;
};

} // namespace XInstall
