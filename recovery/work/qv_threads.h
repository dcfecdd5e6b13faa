#pragma once
// The recovery threads' common parts: opening the source, the watchdog's slow-read ticks,
// the end of the operation by the thread's error code, and (for scans) the filter that
// keeps found files.
#include "core/messaging/notification.h"
#include "recovery/files/file_item.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_thread.h"

#include <QHash>
#include <memory>

namespace XQV {

class TXSearch;

class TXCustomQVThread : public TXWorkerThread<TXQVData> {
public:
    ~TXCustomQVThread() override;

    QString OperationName;
    bool OpenSourceFirst = true; // open a source before working
    QString ImagePath;
    QString DiskPath;
    int64_t DiskSize = 0; // 0: as the volume reports

    // Asks the thread to stop; a worker that has not ended yet ends as stopped (code 1).
    void TerminateThread();
    // False for a thread that ended because the program ends: its end is not announced to
    // the windows that are going, though its owner still hears that it has gone.
    bool AnnouncesEnd() const { return announcesEnd_; }
    // The threads of this family made and not yet freed.
    static int Alive();

protected:
    TXCustomQVThread(const XCore::Ref<XCore::IXWorker>& worker, TXQVData* data);
    void Initialize();

    // Opens the volume (with a disk path) or the image file as the data's current source.
    bool OpenSource();
    // Ends the worker by the thread's error code: 0, 13, 39 and 44 count as success.
    void TerminateWorkerByThreadError();
    // Ends the worker as stopped (code 1) unless it has ended already: work cut short because
    // it was asked to stop or the program ends is never told as done.
    void EndStopped();

    bool announcesEnd_ = true;

private:
    void workerTerminated(XCore::IXNotification* n);
    void readTimeout(host::Object* sender, uint32_t elapsedMs);
    bool subscribed_ = false;
};

// Remembers the found files by their extents, so that a duplicate is found without comparing
// with every file found so far.
class TXFoundFileIndex {
public:
    void Clear() { byBlocks_.clear(); }
    void Add(const TXQVFileItem* item);
    // True when an item with identical extents was added that is the same file: any such
    // item when Extension is null; else one listed by the file system (a carve names the
    // same bytes by their content, which may differ from the listed name's extension), or
    // one with the same lower-case extension.
    bool Contains(const XCore::TXBlocks& blocks, const QString* extension) const;

private:
    static size_t hashOf(const XCore::TXBlocks& blocks);
    QMultiHash<size_t, const TXQVFileItem*> byBlocks_;
};

class TXCustomQVScanThread : public TXCustomQVThread {
public:
    ~TXCustomQVScanThread() override;
    TXSearch* Search() const { return search_; }
    int32_t Counter = 0; // names given to unnamed files

protected:
    TXCustomQVScanThread(const XCore::Ref<XCore::IXWorker>& worker, TXQVData* data);
    void Run() override;
    virtual void Scan() {}
    // True when the scan should stop: the worker or the application ended.
    bool Stopped() const;
    // Duplicate test of the carver: identical extents and the same lower-case extension, or
    // identical extents of a file the file system listed.
    bool IsCarvedDuplicate(const XCore::TXBlocks& blocks, const QString& extension) const;
    // Empties the found files (at the start of a scan).
    void ClearFoundFiles();
    // Announces a found file through the worker, synchronously on this thread.
    void AnnounceFound(const XCore::Ref<XCore::IXTypedNotification<class TXQVFoundFileAspect>>& n);

private:
    void foundFile(XCore::IXNotification* n);
    TXSearch* search_ = nullptr;
    TXFoundFileIndex index_;
};

} // namespace XQV
