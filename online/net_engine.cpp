/*
 * Runs network jobs from the main thread and cleans up after them. The engine builds a wrapper
 * with a thread and perhaps a dialog; the caller fills the wrapper's data, and Start hands that
 * data to the thread. When the thread ends, or when the dialog of a finished job closes, the
 * wrapper posts WM_NETJOBDONE to the engine, which then frees finished wrappers. The message is
 * posted because the thread or dialog that reports the end belongs to the wrapper being freed.
 */
#include "online/net_engine.h"

#include "core/app/core_app.h"
#include "core/engine/main_thread_calls.h"
#include "core/files/file_routines.h"
#include "core/files/path_macros.h"
#include "core/text/text_fill.h"
#include "host/exceptions.h"
#include "online/net_dialog.h"
#include "online/net_files.h"
#include "online/net_jobs.h"
#include "online/proxy_settings.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>

namespace XLoom {

using namespace XCore;

X_DEFINE_CLASS(TXNetWrapper)
X_DEFINE_CLASS(TXNetEngine)

QString DownloadBaseName(const QString& name) {
    // The later of the two separators counts: in "a/b\c.txt" they stand at 1 and 3, so the name
    // starts at 4 and "c.txt" is left. Without a separator both searches give -1 and the whole
    // name is taken.
    const qsizetype cut = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString base = SanitizeName(name.mid(cut + 1));
    // No hidden file, and neither "." nor "..".
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    base = base.trimmed();
    return base.isEmpty() ? QStringLiteral("download") : base;
}

// The wrapper.

TXNetWrapper::TXNetWrapper(host::Component* owner) : TXGear(owner) {}

TXNetWrapper::~TXNetWrapper() = default;

void TXNetWrapper::AfterConstruction() {
    TXGear::AfterConstruction();
    data_.reset(Construct<TXInternetDataFiler>());
    // Calls queued by later() are bound to this object, so they run on the thread that constructs
    // the wrapper and Qt drops them once it is deleted.
    context_ = std::make_unique<QObject>();
}

void TXNetWrapper::BeforeDestruction() {
    context_.reset(); // drops the calls still waiting for the main thread
    stopThread();
    TXGear::BeforeDestruction();
}

void TXNetWrapper::stopThread() {
    TXCustomNetThread* thread = thread_;
    if (!thread)
        return;
    thread_ = nullptr;
    // Wrapper and handler are cut before the stop is asked for, so that the thread's end cannot
    // call threadTerminated on a wrapper being destroyed.
    thread->SetWrapper(nullptr);
    thread->SetOnTerminate(nullptr);
    thread->Terminate();
    // The thread may be waiting for the main thread: serve it until it has ended.
    if (started_)
        WaitServingCalls(thread->Ended());
    try {
        thread->Free();
    } catch (...) {
    }
}

void TXNetWrapper::attachThread(TXCustomNetThread* thread) {
    thread_ = thread;
    thread->SetWrapper(this);
    // The wrapper frees the thread in stopThread; a thread that freed itself would leave thread_
    // dangling.
    thread->SetFreeOnTerminate(false);
    thread->SetOnTerminate([this](host::Thread*) { threadTerminated(); });
}

void TXNetWrapper::attachDialog(TXCustomNetDialog* dialog) {
    dialog_ = dialog;
    InsertComponent(dialog);
    dialog->SetWrapper(this);
}

void TXNetWrapper::takeDataBack(TXInternetDataFiler* data) {
    data_.reset(data);
}

void TXNetWrapper::later(std::function<void()> call) {
    if (context_)
        QMetaObject::invokeMethod(context_.get(), std::move(call), Qt::QueuedConnection);
}

void TXNetWrapper::Start() {
    if (!thread_ || started_ || !data_)
        return;
    // From here Data() is nullptr until the thread gives the data back, so files and fields must
    // be filled in before Start. The server list is copied before the handover, while only the
    // calling thread uses the data.
    TXInternetDataFiler* data = data_.release();
    if (data->CallerServers) {
        data->Servers()->Assign(data->CallerServers);
        data->Servers()->SetChanged(false);
    }
    thread_->GiveData(data);
    started_ = true;
    thread_->Start();
}

void TXNetWrapper::DoIntCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                                const QString& hitName, int32_t command, const QString& args) {
    // After detachEngine every command is ignored, the stop command included.
    if (!engine_)
        return;
    try {
        switch (command) {
        case ncTerminate:
            if (thread_)
                thread_->Terminate();
            break;
        case ncJobStarted:
        case ncJobStopped:
            engine_->ExecuteIntCommand(sender, monitor, hit, hitName, command, args);
            break;
        case ncFreeWhenFinished:
            if (finished_)
                engine_->postJobDone();
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

void TXNetWrapper::threadTerminated() {
    finished_ = true;
    // While the dialog is visible nothing is posted; its Close sends ncFreeWhenFinished later, and
    // that posts the message instead.
    if (engine_ && !(dialog_ && dialog_->IsVisible()))
        engine_->postJobDone();
}

// The engine.

TXNetEngine::TXNetEngine(host::Component* owner) : TXEngineBox(owner) {}

TXNetEngine::~TXNetEngine() = default;

void TXNetEngine::BeforeDestruction() {
    // The wrappers stay owned by the engine and go with it; their threads are asked to
    // stop now, so that each wrapper's wait is short.
    for (int i = 0; i < wrappers_.Count(); ++i) {
        TXNetWrapper* wrapper = wrappers_.GetItem(i);
        // Detached first, so that a job ending now posts nothing to an engine that is going.
        wrapper->detachEngine();
        if (TXCustomNetThread* thread = wrapper->Thread())
            thread->Terminate();
    }
    wrappers_.Clear();
    TXEngineBox::BeforeDestruction();
}

TXNetWrapper* TXNetEngine::NewWrapper(const host::MetaClass& threadClass,
                                      const host::MetaClass* dialogClass, TXNetWrapperEvent onDone,
                                      uint8_t dataFlags) {
    // The static_casts below rest on these checks, which also turn away abstract classes, as those
    // cannot be instantiated.
    if (!threadClass.InheritsFrom(TXCustomNetThread::StaticClass()) || threadClass.IsAbstract())
        throw host::EInvalidOperation(QStringLiteral("not a network job: ") +
                                      threadClass.ClassName());
    if (dialogClass &&
        (!dialogClass->InheritsFrom(TXCustomNetDialog::StaticClass()) || dialogClass->IsAbstract()))
        throw host::EInvalidOperation(QStringLiteral("not a network dialog: ") +
                                      dialogClass->ClassName());
    // Until the release at the end this local owner holds the wrapper, so a raise on the way frees
    // it with the thread attached so far, and the list gets only complete wrappers.
    host::Owned<TXNetWrapper> wrapper(Construct<TXNetWrapper>(this));
    auto* thread =
        static_cast<TXCustomNetThread*>(host::CompleteConstruction(threadClass.NewInstance()));
    wrapper->attachThread(thread);
    thread->Proxy()->Assign(GlobalProxySettings());
    wrapper->engine_ = this;
    wrapper->OnDone = onDone;
    wrapper->Data()->DataFlags = dataFlags;
    if (dialogClass) {
        auto* dialog =
            static_cast<TXCustomNetDialog*>(host::CompleteConstruction(dialogClass->NewInstance()));
        wrapper->attachDialog(dialog);
    }
    wrappers_.Add(wrapper.get());
    return wrapper.release();
}

QString TXNetEngine::DownloadFolder() const {
    if (!downloadFolder_.isEmpty())
        return downloadFolder_;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                            : folder;
}

void TXNetEngine::DownloadFile(TXNetWrapperEvent onDone, const QString& url,
                               const QString& fileName, const QString& params, uint8_t dataFlags,
                               uint32_t flags) {
    try {
        DownloadFileRaising(onDone, url, fileName, params, dataFlags, flags);
    } catch (...) {
    }
}

void TXNetEngine::DownloadFileRaising(TXNetWrapperEvent onDone, const QString& url,
                                      const QString& fileName, const QString& params,
                                      uint8_t dataFlags, uint32_t flags) {
    // The target ends as the user's pick, a unique name in the download folder, or empty for a
    // fetch into memory. A fileName of "../x/report.pdf" comes down to "report.pdf" in the
    // download folder.
    QString target;
    // A name from a server never chooses the folder, and never replaces a file there.
    const QString wanted = fileName.isEmpty() ? QString()
                                              : AddPathDelimiter(DownloadFolder()) +
                                                    DownloadBaseName(ExpandPathMacros(fileName));
    if (flags & njAskFileName) {
        // What the user picks is taken as picked; the dialog asked before replacing a file.
        target = wanted.isEmpty() ? AddPathDelimiter(DownloadFolder()) : wanted;
        if (!AskSaveFileName(target))
            return;
    } else if (!wanted.isEmpty()) {
        target = MakeUniqueFileName(wanted);
        if (target.isEmpty())
            throw host::EFCreateError(wanted);
    }
    if (target.isEmpty())
        dataFlags |= dfIntoMemory;
    TXNetWrapper* wrapper =
        NewWrapper(TXSimpleNetFilerThread::StaticClass(),
                   (flags & njHasDialog) ? DownloadDialogClass : nullptr, onDone, dataFlags);
    TXNetFileItem* item = wrapper->Data()->Files()->AddFile(url, target, params);
    // Another program may take the unique name before the download is written, so the item carries
    // the rule along. A file the user picked may be replaced.
    item->NoReplace = !target.isEmpty() && !(flags & njAskFileName);
    wrapper->Start();
    // Freeing waits for a posted message, so the wrapper can still be asked here; a job that has
    // already finished does not start its dialog.
    if (wrapper->Dialog() && !wrapper->Finished())
        wrapper->Dialog()->Start(flags);
}

bool TXNetEngine::AskSaveFileName(QString& fileName) {
    try {
        const QString expanded = ExpandPathMacros(fileName);
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), expanded);
        fileName = chosen;
        return !chosen.isEmpty();
    } catch (...) {
        // An error counts as declining: DownloadFileRaising then returns without making a job.
        fileName.clear();
        return false;
    }
}

void TXNetEngine::DoIntCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                               const QString& hitName, int32_t command, const QString& args) {
    if (command == ncJobStarted) {
        // Only the first start and the last stop raise events: with two overlapping jobs running_
        // goes 1, 2, 1, 0, with OnActivate at the first 1 and OnDeactivate at 0. A stop without a
        // matching start is not counted, so the number stays at 0 or above.
        if (++running_ == 1 && OnActivate)
            OnActivate(this);
    } else if (command == ncJobStopped && running_ > 0) {
        if (--running_ == 0 && OnDeactivate)
            OnDeactivate(this);
    }
    TXEngineBox::DoIntCommand(sender, monitor, hit, hitName, command, args);
}

void TXNetEngine::WndProc(host::WindowMessage& message) {
    if (message.Msg != WM_NETJOBDONE) {
        TXEngineBox::WndProc(message);
        return;
    }
    try {
        freeFinishedWrappers();
    } catch (...) {
    }
}

void TXNetEngine::postJobDone() {
    if (host::MessageWindow* window = OwnWindow())
        window->PostMessage(WM_NETJOBDONE);
}

void TXNetEngine::freeFinishedWrappers() {
    for (int i = wrappers_.Count() - 1; i >= 0; --i) {
        // Freeing one wrapper may shorten the list by more than that entry, so the index is
        // checked again.
        if (i >= wrappers_.Count())
            continue;
        TXNetWrapper* wrapper = wrappers_.GetItem(i);
        if (!wrapper->Finished())
            continue;
        // A visible dialog keeps its finished job, except when the program is ending.
        if (!IsAppTerminated() && wrapper->Dialog() && wrapper->Dialog()->IsVisible())
            continue;
        wrapper->Free();
    }
}

} // namespace XLoom
