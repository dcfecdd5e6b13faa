#pragma once
// One pass over a script's install items, as an installation or a demo run makes it: each
// item whose conditions hold is prepared, described to the progress callback and run (an
// undo-only item is copied instead); a failure that recorded an error code is told by the
// item's ErrorOptions (nothing, a message, or a message and the end of the pass); and each
// undo item goes where it belongs: the temporary log for the steps that last only the run
// (and in a demo run for everything), the application's uninstall log for a step that was
// done, nowhere otherwise.
#include "setup/script/script.h"

#include <functional>

namespace XInstall {

// The message for an item's failure by the recorded error code: a folder or a file that
// could not be made (with the error text), else the item's progress text.
QString ItemFailureMessage(const QString& progressText);

class TXItemRunner {
public:
    using ProgressCallback =
        std::function<void(TXUISection kind, int percent, const QString& text)>;

    // Logs are the applications' uninstall logs by LogIdx (none in a demo run); the runner
    // keeps only undo classes there.
    TXItemRunner(const QList<TXUndo*>& logs, TXUndo& temporaryLog, bool demo,
                 ProgressCallback progress);

    // Runs Items in order; False when an item whose ErrorOptions is eoAbort failed, which
    // ends the pass there.
    bool Run(const TXUIItemList& items);

private:
    // Runs one item; False when the pass must end.
    bool runItem(TXUICustomItem& item, int index, int count);
    void route(TXUICustomItem& item, TXUIItemList& undo, bool done);

    QList<TXUndo*> logs_;
    TXUndo& temporaryLog_;
    bool demo_;
    ProgressCallback progress_;
};

} // namespace XInstall
