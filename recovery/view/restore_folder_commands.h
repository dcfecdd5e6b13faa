#pragma once
// Choosing the folder that restored files go to, and checking it before a restore: it can be
// created, its file system has room for the checked files, and it does not lie on the medium
// being recovered.
#include "core/errors/error_data.h"
#include "host/same_disk.h"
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
// could reach the medium at DiskPath, or where that cannot be told: a disk, or an image file
// (refused only inside a file system kept in it). An empty DiskPath is never refused.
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

// Tells the user why a scan or a restore failed: the disk is gone (11), else the reason in
// plain words with the path that Error names (a restored file's name inside Folder), or the
// general text when the record names none; after a restore, how many of the checked files
// are in Folder.
class TXQVWorkFailedCommand : public TXQVViewCommand {
    X_OBJECT(TXQVWorkFailedCommand, TXQVViewCommand)
public:
    XCore::TXErrorData Error;
    QString Folder;    // the restore folder; empty after a scan
    int Restored = -1; // the files the restore wrote; -1 after a scan
    int Checked = 0;   // the files it was asked to write
    void Execute() override;

protected:
    TXQVWorkFailedCommand() = default;
};

// What would be written where it may reach the medium being recovered or copied.
enum class TXQVTarget { Folder, File };

// The refusal of Target at Place (on the medium, or where that cannot be told: a place that
// cannot be traced counts as the medium), and the request to choose another; empty for a
// place elsewhere.
QString SourceRefusalText(host::TargetPlace place, TXQVTarget target);

} // namespace XQV
