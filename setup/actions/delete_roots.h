#pragma once
// The folders the installer's deletes start from. An engine that removes what an
// installation owns names the folders of its places while it works (a TXDeleteRoots stands
// as long as that, the innermost one when several do). A path is then reached from the
// deepest of them that holds it: that folder is opened by its path, once, and must not be a
// link itself; every folder below it is opened from its parent's handle without following a
// link (setup/base/folder_handle.h). The home folder is always one of them, for the empty
// folders made on the way to the places, and it may be reached through a link as the user
// has it. A path in none of them, or with no TXDeleteRoots standing, starts from the folder
// it names, opened by its path the same way.
#include "setup/base/folder_handle.h"

#include <QString>
#include <QStringList>

namespace XInstall {

class TXDeleteRoots {
public:
    // Folders: absolute paths, each with or without a trailing "/"; empty ones are skipped.
    explicit TXDeleteRoots(const QStringList& folders);
    ~TXDeleteRoots();
    TXDeleteRoots(const TXDeleteRoots&) = delete;
    TXDeleteRoots& operator=(const TXDeleteRoots&) = delete;

    // Folder (absolute, with or without a trailing "/") reached from the roots standing now;
    // a path not in its cleaned form reaches nothing (EINVAL).
    static TXFolderHandle Reach(const QString& folder);

private:
    QStringList folders_;
    QString home_;
    TXDeleteRoots* outer_;
};

} // namespace XInstall
