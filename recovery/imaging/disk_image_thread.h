#pragma once
// Disk imaging: the whole volume copied cluster by cluster into an image file, the user
// asked what to do at unreadable clusters, the run logged line by line, and the volume's
// facts appended after the raw bytes.
#include "recovery/imaging/cluster_error_dialog.h"
#include "recovery/work/qv_threads.h"

namespace XQV {

class TXQVDiskImageThread : public TXCustomQVThread {
public:
    TXQVDiskImageThread(const XCore::Ref<XCore::IXWorker>& worker, TXQVData* data);
    ~TXQVDiskImageThread() override;

    QString ImageFileName;
    const TXQVClusterErrorState& DialogState() const { return state_; }

protected:
    void Run() override;

private:
    // Copies the volume into File; raises to end the run early.
    void copy(host::Stream* file);
    void log(const QString& line);
    void logPendingRange();
    void writeChunk(host::Stream* file, const char* data, int64_t count);
    // Refuses a target on the source or one that exists; raises with the reason recorded.
    void checkTarget();

    std::unique_ptr<IXQVClusterErrorDialog> dialog_;
    TXQVClusterErrorState state_;
    int64_t index_ = 0;
    bool complete_ = false; // every cluster of the volume was written
    int64_t pendingFirst_ = -1;
    int64_t pendingLast_ = -1;
    XCore::TXErrorData readFailure_; // the first unreadable cluster's record
};

} // namespace XQV
