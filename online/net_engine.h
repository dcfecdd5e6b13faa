#pragma once
// Network jobs on the main thread: a wrapper ties one job's thread, data and dialog
// together; the engine makes wrappers, counts the running jobs and frees finished ones
// once nothing shows them any more.
#include "core/components/gear_box.h"
#include "host/application.h"
#include "host/owned.h"
#include "host/watched.h"

#include <QPointer>
#include <memory>

namespace XLoom {

class TXCustomNetDialog;
class TXCustomNetThread;
class TXInternetDataFiler;
class TXNetEngine;
class TXNetWrapper;

using TXNetWrapperEvent = host::Method<void(host::Object* sender, TXNetWrapper* wrapper)>;

// The window message a wrapper posts to its engine when a finished job may be freed.
constexpr uint32_t WM_NETJOBDONE = 0xB021;

// Numbered gear commands of the jobs.
enum TXNetCommand : int32_t {
    ncTerminate = 102,
    ncJobStarted = 107,
    ncJobStopped = 108,
    ncFreeWhenFinished = -3,
};

class TXNetWrapper : public XCore::XEngine::TXGear {
    X_OBJECT(TXNetWrapper, XCore::XEngine::TXGear)
public:
    explicit TXNetWrapper(host::Component* owner = nullptr);
    ~TXNetWrapper() override;

    TXCustomNetThread* Thread() const { return thread_; }
    TXCustomNetDialog* Dialog() const { return dialog_; }
    TXNetEngine* Engine() const { return engine_; }
    // The job data while no thread holds it (before the start and after the end), else
    // nullptr.
    TXInternetDataFiler* Data() const { return data_.get(); }

    int32_t ResultCode = 0;
    bool Finished() const { return finished_; }
    TXNetWrapperEvent OnDone;

    // Copies the caller's server list into the job, hands the data to the thread and
    // starts it.
    void Start();

    // 102 asks the thread to stop; 107 and 108 go on to the engine; -3 posts the engine its
    // free message once the job has finished. Errors are ignored.
    void DoIntCommand(host::Object* sender, int32_t monitor, XCore::TXHitType hit,
                      const QString& hitName, int32_t command, const QString& args) override;

protected:
    void AfterConstruction() override;
    void BeforeDestruction() override;

private:
    friend class TXNetEngine;
    friend class TXCustomNetThread;
    void attachThread(TXCustomNetThread* thread);
    void attachDialog(TXCustomNetDialog* dialog);
    void detachEngine() { engine_ = nullptr; }
    void threadTerminated();
    void takeDataBack(TXInternetDataFiler* data);
    // Runs Call on the main thread after the current call has returned, unless the wrapper
    // has gone by then.
    void later(std::function<void()> call);
    void stopThread();

    TXCustomNetThread* thread_ = nullptr;
    host::Watched<TXCustomNetDialog> dialog_;
    TXNetEngine* engine_ = nullptr;
    host::Owned<TXInternetDataFiler> data_;
    bool started_ = false;
    bool finished_ = false;
    std::unique_ptr<QObject> context_;
};

class TXNetEngine : public XCore::XEngine::TXEngineBox {
    X_OBJECT(TXNetEngine, XCore::XEngine::TXEngineBox)
public:
    explicit TXNetEngine(host::Component* owner = nullptr);
    ~TXNetEngine() override;

    // A wrapper owned by the engine with a suspended thread of ThreadClass (a
    // TXCustomNetThread) and, when DialogClass is given, a dialog of that class (a
    // TXCustomNetDialog) owned by the wrapper.
    TXNetWrapper* NewWrapper(const host::MetaClass& threadClass, const host::MetaClass* dialogClass,
                             TXNetWrapperEvent onDone, uint8_t dataFlags);
    // One file fetched by a download job, into memory when FileName is empty. A file named
    // by the caller goes into DownloadFolder under its cleaned base name, beside any file
    // already there; with flag 0x10 the user picks the file instead, starting from that
    // name in DownloadFolder. DownloadFile swallows every error, DownloadFileRaising lets it
    // pass.
    virtual void DownloadFile(TXNetWrapperEvent onDone, const QString& url, const QString& fileName,
                              const QString& params, uint8_t dataFlags, uint32_t flags);
    virtual void DownloadFileRaising(TXNetWrapperEvent onDone, const QString& url,
                                     const QString& fileName, const QString& params,
                                     uint8_t dataFlags, uint32_t flags);
    // A save dialog that starts at FileName and asks before replacing a file; False with an
    // empty name when the user declines.
    virtual bool AskSaveFileName(QString& fileName);

    int WrapperCount() const { return wrappers_.Count(); }
    TXNetWrapper* Wrappers(int index) const { return wrappers_.GetItem(index); }
    int RunningJobs() const { return running_; }

    // Where downloads go; the user's download folder unless set.
    QString DownloadFolder() const;
    void SetDownloadFolder(const QString& folder) { downloadFolder_ = folder; }
    // The dialog class of downloads and news requests with flag 0x01 (a TXCustomNetDialog),
    // given by the program (the online services' download window); none shows without it.
    const host::MetaClass* DownloadDialogClass = nullptr;

    void DoIntCommand(host::Object* sender, int32_t monitor, XCore::TXHitType hit,
                      const QString& hitName, int32_t command, const QString& args) override;
    void WndProc(host::WindowMessage& message) override;

    host::NotifyEvent OnActivate, OnDeactivate;
    TXNetWrapperEvent OnDownloadComplete;

protected:
    void BeforeDestruction() override;

private:
    friend class TXNetWrapper;
    void postJobDone();
    void freeFinishedWrappers();

    XCore::TXComponentList<TXNetWrapper> wrappers_;
    int running_ = 0;
    QString downloadFolder_;
};

// The name a downloaded file gets in the download folder: the last part of Name (after any
// "/" or "\"), cleaned; "download" when nothing usable is left.
QString DownloadBaseName(const QString& name);

} // namespace XLoom
