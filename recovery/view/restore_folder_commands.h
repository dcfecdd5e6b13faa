#pragma once
// Choosing the folder that restored files go to, and checking it before a restore: it can be
// created, its file system has room for the checked files, and it does not lie on the medium
// being recovered.
#include "recovery/view/view_command.h"

#include <cstdint>

namespace XQV {

// The folder dialog; Folder is the chosen folder (with a trailing delimiter), empty when
// none was chosen.
class TXQVSelectRestoreFolderCommand : public TXQVViewCommand {
    X_OBJECT(TXQVSelectRestoreFolderCommand, TXQVViewCommand)
public:
    QString Folder;
    void Execute() override;

protected:
    TXQVSelectRestoreFolderCommand() = default;
};

// Creates Folder (with its parents) and checks that its file system has RequiredSize bytes
// free for the user; tells the user what stands in the way.
class TXQVCheckRestoreFolderCommand : public TXQVViewCommand {
    X_OBJECT(TXQVCheckRestoreFolderCommand, TXQVViewCommand)
public:
    QString Folder;
    int64_t RequiredSize = 0;
    void Execute() override;

protected:
    TXQVCheckRestoreFolderCommand() = default;
};

// The same check, refused first (before anything is created) when the folder lies on the
// medium at DiskPath. An empty DiskPath (an image file is scanned) is never refused.
class TXQVCheckDiskAndRestoreFolderCommand : public TXQVCheckRestoreFolderCommand {
    X_OBJECT(TXQVCheckDiskAndRestoreFolderCommand, TXQVCheckRestoreFolderCommand)
public:
    QString DiskPath;
    void Execute() override;

protected:
    TXQVCheckDiskAndRestoreFolderCommand() = default;
};

// Tells the user that the disk can no longer be read.
class TXQVDiskDisconnectedCommand : public TXQVViewCommand {
    X_OBJECT(TXQVDiskDisconnectedCommand, TXQVViewCommand)
public:
    void Execute() override;

protected:
    TXQVDiskDisconnectedCommand() = default;
};

} // namespace XQV
