#pragma once
// The thread of one network job: its HTTP client, its progress, the texts it shows and the
// counters behind them. The job's data belongs to the thread while it runs; the thread
// reaches the main thread (its wrapper, the dialog) only through synchronous calls.
#include "core/engine/main_thread_calls.h"
#include "core/workers/progress_tree.h"
#include "host/http_client.h"
#include "host/owned.h"
#include "host/thread.h"

#include <QDateTime>
#include <memory>

namespace XLoom {

class TXInternetDataFiler;
class TXNetWrapper;
class TXProxySettings;

// A thread that signals its end, so that the main thread can wait for it while serving the
// thread's synchronous calls.
class TXThread : public host::Thread {
    X_OBJECT(TXThread, host::Thread)
public:
    const XCore::TXThreadEndSignal& Ended() const { return ended_; }

protected:
    TXThread() = default;
    void AfterExecute() override { ended_.Set(); }

private:
    XCore::TXThreadEndSignal ended_;
};

// Bytes a job keeps in memory for one file; a longer reply fails the job.
constexpr qint64 kMaxMemoryDownload = qint64(64) << 20;

class TXCustomNetThread : public TXThread {
    X_OBJECT(TXCustomNetThread, TXThread)
public:
    ~TXCustomNetThread() override;

    // Main thread only: the wrapper (unlinked when the wrapper goes) and the job data,
    // which the wrapper hands over before the start and takes back in Finish.
    TXNetWrapper* Wrapper() const { return wrapper_; }
    void SetWrapper(TXNetWrapper* wrapper) { wrapper_ = wrapper; }
    TXInternetDataFiler* TakeData();
    void GiveData(TXInternetDataFiler* data);
    TXProxySettings* Proxy() const { return proxy_.get(); }

    int32_t ResultCode() const { return resultCode_; }
    const QString& ResultText() const { return resultText_; }
    bool Completed() const { return completed_; }

protected:
    TXCustomNetThread() = default;
    void AfterConstruction() override;

    host::HttpClient& Client() { return *client_; }
    TXInternetDataFiler* Data() const { return data_; }

    // Request phase: the work events only check for cancellation.
    virtual bool RequestWorkBegin(qint64 count);
    virtual bool RequestWork(qint64 count);
    // Transfer phase: counters, speed, remaining time and percent, shown in the dialog.
    virtual bool TransferWorkBegin(qint64 count);
    virtual bool TransferWork(qint64 count);
    virtual void TransferWorkEnd();
    // Redirects are refused in the request phase and followed in the transfer phase.
    virtual void RefuseRedirects();
    virtual void FollowRedirects();
    virtual void ShowSummary(XCore::TXProgress* section);
    // On the main thread: the data goes back, the result reaches the wrapper and the dialog.
    virtual void Finish();

    void InstallRequestHandlers();
    void InstallTransferHandlers();
    // Terminated: records 1 and raises.
    void CheckCancel();
    // Waits up to Ms, returning early when the thread is asked to stop.
    void Pause(int ms);
    // The dialog's view of the job (synchronous).
    void UpdateDialog();
    void ShowCurrentFile(const QString& path);
    // Runs Call on the main thread with the thread's error record.
    void Sync(const std::function<void()>& call) { XCore::Synchronize(call); }
    // Gear command 107 or 108 to the wrapper, on the main thread.
    void SyncWrapperCommand(int32_t command, const QString& args);

    XCore::TXProgress* RootProgress() const { return root_; }
    void SetProgressStyle(uint8_t style);

    // The counters (bytes).
    qint64 lastCount_ = 0, finishedBytes_ = 0, expectedTotal_ = 0;
    qint64 requestPosition_ = 0, requestSize_ = 0, movedBytes_ = 0;
    QDateTime startTime_, lastEventTime_, dialogTime_;
    bool completed_ = false;
    bool sizeKnown_ = true;
    QString currentFile_, progressText_, speedText_;
    int32_t resultCode_ = 0;
    QString resultText_;
    QString serverBase_;

private:
    QString sizeText(qint64 bytes) const;
    QString durationText(qint64 seconds) const;

    std::unique_ptr<host::HttpClient> client_;
    host::Owned<XCore::TXProgressGear> progressGear_;
    XCore::TXProgress* root_ = nullptr;
    host::Owned<TXProxySettings> proxy_;
    TXInternetDataFiler* data_ = nullptr; // owned while held
    TXNetWrapper* wrapper_ = nullptr;
    // The display texts, read from the language at construction.
    QString speedFormat_, totalsFormat_, noTotalsFormat_, finishFormat_;
    QString hourWord_, minuteWord_, secondWord_;
};

} // namespace XLoom
