#pragma once
// The work commands: each makes the thread of one long operation and hands it to the worker
// gear, which starts it unless another thread is running.
#include "core/engine/command.h"

namespace XQV {

class TXQVWorkerGear;
class TXCustomQVThread;

class TXQVWorkCommand : public XCore::TXCommand {
    X_OBJECT(TXQVWorkCommand, XCore::TXCommand)
public:
    TXQVWorkerGear* Gear = nullptr;
    // Copies the wanted types into the gear's data, makes the thread and starts it.
    void Execute() override;

protected:
    explicit TXQVWorkCommand(TXQVWorkerGear* gear = nullptr) : XCore::TXCommand(1), Gear(gear) {}
    virtual TXCustomQVThread* CreateThread() { return nullptr; }
};

class TXQVDiskWorkCommand : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskWorkCommand, TXQVWorkCommand)
public:
    QString DiskPath;
    int64_t DiskSize = 0;

protected:
    TXQVDiskWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& diskPath = QString(), int64_t diskSize = 0)
        : TXQVWorkCommand(gear), DiskPath(diskPath), DiskSize(diskSize) {}
};

class TXQVDiskImageWorkCommandBase : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskImageWorkCommandBase, TXQVWorkCommand)
public:
    QString ImagePath;

protected:
    TXQVDiskImageWorkCommandBase(TXQVWorkerGear* gear = nullptr, const QString& imagePath = QString())
        : TXQVWorkCommand(gear), ImagePath(imagePath) {}
};

// Deep scan of a volume (opened when the path is not empty).
class TXQVDiskDeepScanWorkCommand : public TXQVDiskWorkCommand {
    X_OBJECT(TXQVDiskDeepScanWorkCommand, TXQVDiskWorkCommand)
public:
    TXQVDiskDeepScanWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& diskPath = QString(), int64_t diskSize = 0)
        : TXQVDiskWorkCommand(gear, diskPath, diskSize) {}

protected:
    TXCustomQVThread* CreateThread() override;
};

// Deep scan of an image file (opened when the path is not empty).
class TXQVDiskImageDeepScanWorkCommand : public TXQVDiskImageWorkCommandBase {
    X_OBJECT(TXQVDiskImageDeepScanWorkCommand, TXQVDiskImageWorkCommandBase)
public:
    TXQVDiskImageDeepScanWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& imagePath = QString())
        : TXQVDiskImageWorkCommandBase(gear, imagePath) {}

protected:
    TXCustomQVThread* CreateThread() override;
};

// Restore from a volume, which the thread opens again.
class TXQVDiskRestoreFilesWorkCommand : public TXQVDiskWorkCommand {
    X_OBJECT(TXQVDiskRestoreFilesWorkCommand, TXQVDiskWorkCommand)
public:
    TXQVDiskRestoreFilesWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& diskPath = QString(),
                                    int64_t diskSize = 0, const QString& restoreFolder = QString())
        : TXQVDiskWorkCommand(gear, diskPath, diskSize), RestoreFolder(restoreFolder) {}
    QString RestoreFolder;

protected:
    TXCustomQVThread* CreateThread() override;
};

// Restore from the image file that the scan left open.
class TXQVDiskImageRestoreFilesWorkCommand : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskImageRestoreFilesWorkCommand, TXQVWorkCommand)
public:
    TXQVDiskImageRestoreFilesWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& restoreFolder = QString())
        : TXQVWorkCommand(gear), RestoreFolder(restoreFolder) {}
    QString RestoreFolder;

protected:
    TXCustomQVThread* CreateThread() override;
};

} // namespace XQV
