#pragma once
// The work commands of the scan, restore and imaging operations: each makes the thread of its
// operation and hands it to the worker gear, which starts it unless another thread is running.
#include "recovery/work/work_command.h"

namespace XQV {

class TXQVDiskWorkCommand : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskWorkCommand, TXQVWorkCommand)
public:
    QString DiskPath;
    int64_t DiskSize = 0;

protected:
    TXQVDiskWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& diskPath = QString(),
                        int64_t diskSize = 0)
        : TXQVWorkCommand(gear), DiskPath(diskPath), DiskSize(diskSize) {}
};

// The base of the commands on image files. Its name is shared with the imaging command, so
// it lives in the work unit's own namespace.
namespace XWork {
class TXQVDiskImageWorkCommand : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskImageWorkCommand, TXQVWorkCommand)
public:
    QString ImagePath;

protected:
    TXQVDiskImageWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& imagePath = QString())
        : TXQVWorkCommand(gear), ImagePath(imagePath) {}
};
} // namespace XWork

// Deep scan of a volume (opened when the path is not empty).
class TXQVDiskDeepScanWorkCommand : public TXQVDiskWorkCommand {
    X_OBJECT(TXQVDiskDeepScanWorkCommand, TXQVDiskWorkCommand)
public:
    TXQVDiskDeepScanWorkCommand(TXQVWorkerGear* gear = nullptr, const QString& diskPath = QString(),
                                int64_t diskSize = 0)
        : TXQVDiskWorkCommand(gear, diskPath, diskSize) {}
    bool WatchesForSlowDevice() const override { return true; }

protected:
    TXCustomQVThread* CreateThread() override;
};

// Deep scan of an image file (opened when the path is not empty).
class TXQVDiskImageDeepScanWorkCommand : public XWork::TXQVDiskImageWorkCommand {
    X_OBJECT(TXQVDiskImageDeepScanWorkCommand, XWork::TXQVDiskImageWorkCommand)
public:
    TXQVDiskImageDeepScanWorkCommand(TXQVWorkerGear* gear = nullptr,
                                     const QString& imagePath = QString())
        : XWork::TXQVDiskImageWorkCommand(gear, imagePath) {}

protected:
    TXCustomQVThread* CreateThread() override;
};

// Restore from a volume, which the thread opens again.
class TXQVDiskRestoreFilesWorkCommand : public TXQVDiskWorkCommand {
    X_OBJECT(TXQVDiskRestoreFilesWorkCommand, TXQVDiskWorkCommand)
public:
    TXQVDiskRestoreFilesWorkCommand(TXQVWorkerGear* gear = nullptr,
                                    const QString& diskPath = QString(), int64_t diskSize = 0,
                                    const QString& restoreFolder = QString())
        : TXQVDiskWorkCommand(gear, diskPath, diskSize), RestoreFolder(restoreFolder) {}
    QString RestoreFolder;

protected:
    TXCustomQVThread* CreateThread() override;
};

// Restore from the image file that the scan left open (its ImagePath is not used: the
// thread opens nothing).
class TXQVDiskImageRestoreFilesWorkCommand : public XWork::TXQVDiskImageWorkCommand {
    X_OBJECT(TXQVDiskImageRestoreFilesWorkCommand, XWork::TXQVDiskImageWorkCommand)
public:
    TXQVDiskImageRestoreFilesWorkCommand(TXQVWorkerGear* gear = nullptr,
                                         const QString& restoreFolder = QString())
        : XWork::TXQVDiskImageWorkCommand(gear), RestoreFolder(restoreFolder) {}
    QString RestoreFolder;

protected:
    TXCustomQVThread* CreateThread() override;
};

// Copies a volume into an image file.
class TXQVDiskImageWorkCommand : public TXQVWorkCommand {
    X_OBJECT(TXQVDiskImageWorkCommand, TXQVWorkCommand)
public:
    TXQVDiskImageWorkCommand(TXQVWorkerGear* gear = nullptr, int64_t diskSize = 0,
                             const QString& diskPath = QString(),
                             const QString& imageFileName = QString())
        : TXQVWorkCommand(gear), DiskSize(diskSize), DiskPath(diskPath),
          ImageFileName(imageFileName) {}
    int64_t DiskSize;
    QString DiskPath;
    QString ImageFileName;

protected:
    TXCustomQVThread* CreateThread() override;
};

} // namespace XQV
