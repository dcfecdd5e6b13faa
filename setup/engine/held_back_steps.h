#pragma once
// The steps of an uninstall log that let its uninstallation run again: the uninstall entry
// that names the log (its key, its values and the empty keys on the way to it), the delete
// of the log itself and of the uninstaller, and the deletes of the folders that hold either.
// The stand-alone uninstallation undoes them only once every other step is undone, so that
// a run that cannot finish leaves the entry, the uninstaller and the log that run it again.
// They are known by the places they name, wherever the log has them.
#include "setup/script/script.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace XInstall {

enum class TXHeldBack {
    No,
    EntryKey,   // the entry's own key
    EntryValue, // a value of the entry
    AboveEntry, // a key on the way to the entry, deleted when empty
    Files,      // the log's or the uninstaller's delete, or that of a folder holding either
};

class TXHeldBackSteps {
public:
    // Log and Uninstaller: the files (absolute paths; an empty one names none); the entry:
    // its key in Root (empty when there is none).
    TXHeldBackSteps(const QString& log, const QString& uninstaller, uint32_t root,
                    const QString& entryKey);

    TXHeldBack Of(const TXUICustomItem& item) const;
    // The held-back steps of Items on the entry in the order they are undone: the entry's key
    // (which takes its values with it, so the entry never stands without the values that
    // name its log), the entry's values, the keys on the way to it from the innermost.
    QList<TXUICustomItem*> EntrySteps(const TXUIItemList& items) const;
    // The held-back deletes of files and folders: the uninstaller's first, then the log's
    // (so that a run ended between the two leaves the log, which finishes it), then the
    // folders from the last step to the first.
    QList<TXUICustomItem*> FileSteps(const TXUIItemList& items) const;

private:
    QString log_;
    QString uninstaller_;
    QStringList files_;
    uint32_t root_;
    QStringList entryKey_; // its parts, as the store compares them
};

} // namespace XInstall
