#pragma once
// The settings store as an installation found it. A first installation that fails leaves the
// home as it was: when there was no store at its start, the store its steps made is its own,
// and once those steps are taken back and it holds nothing, it goes again with the folders
// that were made for it. A store that was there before is never removed; the lock file its
// saves made beside it, when it had none, goes.
#include "host/registry.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace XInstall {

class TXStoreAtStart {
public:
    // Notes whether the store of Root's hive (kHKeyCurrentUser or kHKeyLocalMachine) is
    // there now, and which folders on the way to it are missing.
    explicit TXStoreAtStart(uint32_t root);

    // Removes the store when there was none at the start, this process saved it since, the
    // file there is the very file of its last save (the user's own, no link) with the text
    // that save wrote, and it holds no key and no value, checked and removed with the store
    // locked as for a save (so that no other process's save renamed over it in between goes
    // with it); then the folders that were missing at the start, deepest first, as long as
    // each is empty. True when the store went. A store that was there keeps its file; the
    // store's lock file goes when it was not there at the start.
    bool RemoveWhenLeftEmpty() const;

private:
    host::RegistryHive hive_;
    QString file_;
    bool existed_ = true;
    bool lockExisted_ = true;
    quint64 lastSave_ = 0;
    // Without a trailing "/", deepest first.
    QStringList missingFolders_;
};

} // namespace XInstall
