#include "recovery/imaging/disk_image_thread.h"

#include "core/app/core_app.h"
#include "core/engine/main_thread_calls.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "core/text/format_safe.h"
#include "core/volume/buf_stream.h"
#include "host/file_stream.h"
#include "host/same_disk.h"
#include "recovery/files/failure_texts.h"
#include "recovery/imaging/imaging_texts.h"
#include "recovery/sources/disk_io.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace XQV {

using namespace XCore;

TXQVDiskImageThread::TXQVDiskImageThread(const Ref<IXWorker>& worker, TXQVData* data)
    : TXCustomQVThread(worker, data), dialog_(CreateClusterErrorDialog()) {}

TXQVDiskImageThread::~TXQVDiskImageThread() = default;

void TXQVDiskImageThread::log(const QString& line) {
    if (auto* observable = dynamic_cast<TXObservable*>(Worker()))
        observable->PostNotification(Ref<IXNotification>(
            CreateNotification(host::Construct<TXLogStringAspect>(line), observable)));
    CheckThreadError();
}

void TXQVDiskImageThread::logPendingRange() {
    if (pendingFirst_ < 0)
        return;
    if (pendingFirst_ == pendingLast_)
        log(ImagingText(itUnreadableCluster) + QStringLiteral(": ") +
            QString::number(pendingFirst_));
    else
        log(ImagingText(itUnreadableRange) + QStringLiteral(": ") + QString::number(pendingFirst_) +
            QLatin1Char('-') + QString::number(pendingLast_));
    pendingFirst_ = pendingLast_ = -1;
}

void TXQVDiskImageThread::writeChunk(host::Stream* file, const char* data, int64_t count) {
    // The target's failure ends the copy, whatever read failure came before it.
    if (file->Write(data, count) != count)
        SetThreadError(xecWrite, errno ? errno : ENOSPC, ImageFileName, 1);
}

void TXQVDiskImageThread::copy(host::Stream* file) {
    TXCustomDiskIO* source = Data()->CurrentIO();
    auto* volume = dynamic_cast<TXCustomBufStream*>(source->GetStream());
    if (!volume)
        SetThreadError(xecDeviceNotReady, 0, DiskPath, 1);
    const int64_t diskSize = source->DiskInfo().DiskSize;
    const int64_t clusterSize = source->DiskInfo().GetClusterSize();
    state_ = TXQVClusterErrorState{};
    state_.ClusterCount = diskSize / clusterSize;
    state_.ClusterSize = clusterSize;
    const int64_t chunk = std::min(diskSize, clusterSize);
    std::vector<char> buffer(size_t(std::max<int64_t>(chunk, 1)));
    const std::vector<char> zeros(buffer.size(), '\0');
    // Unreadable sectors are handed out as zeros and recorded; the neighbouring sectors of
    // a failed cluster keep their bytes.
    if (volume)
        volume->SetRaiseErrors(false);

    int64_t remaining = diskSize;
    index_ = 0;
    complete_ = false;
    while (remaining > 0) {
        if (IsAppTerminated() || Worker()->GetTerminated())
            break;
        const int64_t n = std::min(chunk, remaining);
        const int64_t start = index_ * chunk;
        ClearThreadError();
        volume->Seek(start, host::SeekOrigin::Beginning);
        const int64_t got = volume->Read(buffer.data(), n);
        bool failed = got != n;
        for (const TXBlock& bad : volume->Unreadable())
            failed = failed || (bad.Start < start + n && start < bad.Start + bad.Count);
        if (got < n)
            std::fill(buffer.begin() + std::max<int64_t>(got, 0), buffer.begin() + n, '\0');
        if (failed) {
            // The window may have been filled (and its failure recorded) for an earlier
            // cluster; the record names this cluster's failure either way.
            if (GetThreadErrorCode() == 0)
                SetThreadError(xecRead, 0, DiskPath);
            if (readFailure_.Code == 0)
                readFailure_ = GetThreadError();
        }
        if (failed && state_.Choice != cecIgnoreAll) {
            state_.ClusterNumber = index_ + 1;
            Synchronize([this] { dialog_->Execute(state_); });
            if (state_.SkipCount < 1)
                state_.SkipCount = 1;
        }
        if (IsAppTerminated() || Worker()->GetTerminated())
            break;
        if (failed) {
            if (pendingFirst_ < 0)
                pendingFirst_ = index_;
            pendingLast_ = index_;
            if (state_.Choice == cecSkipClusters && state_.SkipCount > 1) {
                logPendingRange();
                log(ImagingText(itSkipped) + QStringLiteral(": ") + QString::number(index_) +
                    QLatin1Char('-') + QString::number(index_ + state_.SkipCount - 1));
            }
        } else {
            logPendingRange();
        }
        if (state_.Choice >= cecStop) {
            SetThreadErrorIfEmpty(xecImageCopyStopped, 0, QString(), 1);
        } else if (state_.Choice == cecSkipClusters && failed) {
            for (int64_t k = 0; k < state_.SkipCount && remaining > 0; ++k) {
                const int64_t m = std::min(chunk, remaining);
                writeChunk(file, k == 0 ? buffer.data() : zeros.data(), m);
                remaining -= m;
                ++index_;
            }
        } else {
            writeChunk(file, buffer.data(), n);
            remaining -= n;
            ++index_;
        }
        complete_ = remaining <= 0;
        const int64_t size = volume->Size();
        if (size > 0)
            Worker()->GetProgress()->SetPercent(uint8_t(
                std::clamp(std::nearbyint(100.0 * double(index_) * double(chunk) / double(size)),
                           0.0, 100.0)));
    }
}

void TXQVDiskImageThread::checkTarget() {
    // Neither onto the disk being copied nor into the file being copied.
    const QString source = DiskPath.isEmpty() ? ImagePath : DiskPath;
    if (host::PlaceOfTarget(ImageFileName, source) != host::TargetPlace::Elsewhere)
        SetThreadError(xecAccessDenied, 0, ImageFileName, 1);
    // Nothing is replaced: an existing file, folder or link of that name ends the copy
    // before it starts.
    if (FileOrDirExists(ImageFileName))
        SetThreadError(xecWrite, EEXIST, ImageFileName, 1);
}

void TXQVDiskImageThread::Run() {
    Worker()->SetName(QStringLiteral("ImageFile"));
    ClearThreadError();
    Worker()->GetProgress()->Reset();
    Worker()->Start();
    // The first failure of the copy; reads of good clusters clear the record as they go.
    TXErrorData failure;
    QString partName; // the copy until it is complete; empty once it took the image's name
    bool keep = false;
    try {
        if (!OpenSource())
            RaiseThreadError();
        checkTarget();
        // The copy is written under a name of its own and takes the chosen name only when it
        // is complete, so that no partial copy ever stands under the image's name.
        host::FileStream* file =
            CreateUniqueFile(ImageFileName + QStringLiteral(".part"), partName);
        if (!file) {
            // Told as the image file the user chose, which could not be made.
            const TXErrorData failed = GetThreadError();
            SetThreadError(failed.Code, failed.SysCode, ImageFileName, 1);
        }
        log(FormatSafe(ImagingText(itStart), {ImageFileName}));
        try {
            copy(file);
        } catch (const EXError&) {
            failure = GetThreadError();
        } catch (...) {
            SetThreadErrorIfEmpty(xecUnspecified);
            failure = GetThreadError();
        }
        const bool whole = complete_ && failure.Code == 0;
        // A copy the target could not take (a full disk) is worth nothing and is removed;
        // one that the source ended early keeps what was read, with the volume's facts, under
        // its own name.
        keep = failure.Code != xecWrite;
        if (failure.Code == 0)
            failure = readFailure_;
        const QByteArray trailer = Data()->CurrentIO()->DiskInfo().SaveToText();
        file->Seek(0, host::SeekOrigin::End);
        if (keep && file->Write(trailer.constData(), trailer.size()) != trailer.size()) {
            keep = false;
            failure = TXErrorData::Create(xecWrite, errno, ImageFileName);
        }
        // What the system still holds is written out first; a failure there fails the copy.
        if (keep && !file->Flush()) {
            keep = false;
            failure = TXErrorData::Create(xecWrite, errno ? errno : EIO, ImageFileName);
        }
        file->Free();
        int renameError = 0;
        if (keep && whole && RenameWithoutReplacing(partName, ImageFileName, renameError))
            partName.clear();
        else if (keep && whole && failure.Code == 0)
            failure = TXErrorData::Create(xecWrite, renameError, ImageFileName);
    } catch (const EXError&) {
        failure = GetThreadError();
    } catch (...) {
        failure = TXErrorData::CreateCode(xecUnspecified);
    }
    bool removed = false;
    if (!partName.isEmpty() && !keep)
        removed = ::unlink(QFile::encodeName(partName).constData()) == 0;
    if (Data()->CurrentIO())
        Data()->CurrentIO()->Close();

    int32_t code = failure.Code;
    // A copy cut short by Stop or by the end of the program is told as stopped.
    if (Worker()->GetSucceeded() || (!complete_ && IsAppTerminated()))
        code = xecTerminated;
    else if (code == xecEndOfData)
        code = xecNone;
    // The outcome is kept in Failure; the closing lines are logged with a clean record.
    ClearThreadError();
    try {
        logPendingRange();
        const QString stoppedAt =
            ImagingText(itStoppedAt) + QStringLiteral(": ") + QString::number(index_ - 1);
        if (code == xecNone) {
            log(ImagingText(itFinished));
        } else if (code == xecTerminated) {
            log(stoppedAt);
            log(ImagingText(itCancelled));
        } else if (code == xecDeviceNotReady) {
            log(stoppedAt);
            log(ImagingText(itReadErrorTitle));
            log(ImagingText(itDiskDisconnected));
        } else if (code != xecRead && code != xecImageCopyStopped) {
            // Unreadable clusters are told by their ranges above; any other failure by its
            // reason and path (a full disk, a folder that may not be written).
            TXErrorData told = failure;
            told.Code = code;
            log(FailureMessage(told));
        }
        if (removed)
            log(ImagingText(itPartialRemoved));
        else if (keep && !partName.isEmpty())
            log(FormatSafe(ImagingText(itPartialKept), {partName}));
    } catch (const EXError&) {
    }
    failure.Code = code;
    if (!Worker()->GetTerminated())
        Worker()->Terminate(failure);
}

} // namespace XQV
