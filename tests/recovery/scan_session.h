#pragma once
// Runs a deep scan through the recovery engine's worker gear and its work command on the Qt
// event loop, as the program does, and collects what it found and how it ended.
#include "core/errors/error_data.h"
#include "core/volume/blocks.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace XQV {
class TXQVWorkerGear;
class TXQVEngine;
} // namespace XQV

namespace scantest {

struct Found {
    QString Name;
    QString Extension;
    uint8_t Status = 0;
    XCore::TXBlocks Blocks;
    int32_t Width = 0, Height = 0;
};

struct ScanOutcome {
    bool Ended = false; // the end was announced before the time limit
    QString Operation;
    XCore::TXErrorData Error;
    std::vector<Found> Files;
    int ProgressMessages = 0;
    QStringList Log; // the log lines, in order
    // Notifications the worker gear's observers heard on another thread than the main one.
    int HeardOffMainThread = 0;

    // The found files whose extents start at Offset.
    std::vector<const Found*> At(int64_t offset) const;
};

class XQVGearAccess;

struct ScanRequest {
    QString Image;      // an image file, or
    QString Device;     // a device path (opened as a volume)
    QStringList Wanted; // empty: every known extension
    // Called on the main thread at the first progress message (e.g. to cancel).
    std::function<void(XQVGearAccess&)> OnFirstProgress;
};

inline ScanRequest ImageScan(const QString& image, const QStringList& wanted = {}) {
    return ScanRequest{image, QString(), wanted, {}};
}
inline ScanRequest DeviceScan(const QString& device) {
    return ScanRequest{QString(), device, {}, {}};
}

// Gives a callback access to the running gear.
class XQVGearAccess {
public:
    virtual ~XQVGearAccess() = default;
    virtual void Cancel() = 0;
    virtual XQV::TXQVWorkerGear& Gear() = 0;
    virtual XQV::TXQVEngine& Engine() = 0;
};

ScanOutcome RunDeepScan(const ScanRequest& request, int timeoutMs = 60000);

// A scan followed by a restore of every found file (or those Uncheck leaves checked) into
// Folder, through the same gear; the outcome of the restore.
struct RestoreRequest {
    ScanRequest Scan;
    QString Folder;
    std::function<bool(const Found&)> Keep; // empty: every found file stays checked
};
ScanOutcome RunScanAndRestore(const RestoreRequest& request, ScanOutcome& scan,
                              int timeoutMs = 60000);

// Copies the volume Device into ImageFile through the imaging command.
ScanOutcome RunImaging(const QString& device, const QString& imageFile, int timeoutMs = 60000);

// The bytes of Blocks read from the file at Path.
QByteArray ReadExtents(const QString& path, const XCore::TXBlocks& blocks);

} // namespace scantest
