#pragma once
// Choosing the folder that restored files go to, and checking it before a restore: it can be
// created, its file system has room for the checked files, and it does not lie on the medium
// being recovered.
#include "recovery/view/view_command.h"

#include <cstdint>

namespace XQV {

// The folder dialog; Folder is the chosen folder (with a trailing delimiter), empty when
// none was chosen. The dialog makes no new folder on Source, the medium being recovered.
class TXQVSelectRestoreFolderCommand : public TXQVViewCommand {
    X_OBJECT(TXQVSelectRestoreFolderCommand, TXQVViewCommand)
public:
    QString Source;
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

// The same check, refused first (before anything is created) when writing into the folder
// could reach the medium at DiskPath: a disk, or an image file (refused only inside a file
// system kept in it). An empty DiskPath is never refused.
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

// Tells the user why a scan or a restore failed, by its error Code: the disk is gone (11),
// it may not be read (10, with what gives the permission), or the work failed.
class TXQVWorkFailedCommand : public TXQVViewCommand {
    X_OBJECT(TXQVWorkFailedCommand, TXQVViewCommand)
public:
    int Code = 0;
    void Execute() override;

protected:
    TXQVWorkFailedCommand() = default;
};

// The refusal of a folder on the medium being recovered, and the request to choose another.
QString SameDiskAsSourceText();

} // namespace XQV
