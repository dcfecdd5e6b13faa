#pragma once
// The recovery engine: the wizard's one partner. A message engine with three gears: the data
// gear (what the user chose, the found files), the view gear (type icons, and the relay of
// the work's notifications to the pages) and the worker gear (the long operations). It turns
// the wizard's action requests into work commands and holds the hooks a host may set.
#include "core/engine/engine.h"
#include "core/errors/error_data.h"
#include "host/owned.h"
#include "recovery/work/work_engine.h"

#include <functional>

namespace XLoom {
class IXComposable;
}

namespace XQV {

class TXQVAction;
class TXQVDataGear;
struct TXQVSource;
class TXQVViewGear;

// An operation without arguments that a host hands to the engine.
class IXQVHook : public virtual XCore::IInterface {
public:
    virtual void Execute() = 0;
};

// Shows the slow-device question (Body) with a button row of the class Buttons and answers
// with the tag of the button chosen (6 Yes, 7 No). Set by the host that sets the question,
// which knows how to show a message box.
using TXQVSlowDeviceBox =
    std::function<int(XLoom::IXComposable& body, const host::MetaClass* buttons)>;

class TXQVEngine : public XCore::TXEngine, public IXQVWorkEngine {
    X_OBJECT(TXQVEngine, XCore::TXEngine)
public:
    TXQVDataGear* DataGear() const { return dataGear_; }
    TXQVViewGear* ViewGear() const { return viewGear_; }
    XCore::TXGear* WorkerGear() const { return workerGear_; }

    // The body and button row of the question asked when a disk hangs during a deep scan;
    // not owned. Nothing is asked unless both the question and SlowDeviceBox are set.
    XLoom::IXComposable* SlowDeviceQuestion = nullptr;
    const host::MetaClass* SlowDeviceButtons = nullptr;
    TXQVSlowDeviceBox SlowDeviceBox;
    // Run by the found-files page when a scan found nothing.
    XCore::Ref<IXQVHook> NoFilesHook;
    // Run by the found-files page just before it ends the program.
    XCore::Ref<IXQVHook> ExitHook;
    // The address that the finish page's picture opens.
    QString FinishLink;
    // Ends the program after the user gave up on a hanging disk or left the found files: the
    // core application is terminated, so that running work stops, and the event loops end
    // without asking the windows again. Replaceable so a host can close its way.
    std::function<void()> QuitApplication;

    // Tells every gear to assemble (each subscribed to TXAssembleAspect when it was made).
    void Assemble();
    // A TXQVAction notified at the view gear; nothing in the base.
    virtual void ActionRequested(TXQVAction*) {}

    XCore::IXObservable* GetCancelSource() override;
    TXQVFileCollection* GetFoundFiles() override;
    QStringList GetWantedFileTypes() override;
    bool AskSlowDevice() override;
    void EndApplication() override;

protected:
    TXQVEngine() = default;
    // The engine's own parts, the raise policy of the calling thread, then the gears.
    void Initialize() override;
    // Unsubscribes the gears from each other and the engine, frees the worker, data and
    // view gears in that order, then the engine's own parts.
    void DestroyParts() override;

    virtual TXQVDataGear* CreateDataGear() = 0;
    virtual TXQVViewGear* CreateViewGear() = 0;
    virtual XCore::TXGear* CreateWorkerGear() = 0;

    // Starts the work command of a request: an image of the chosen disk into the chosen
    // image file, or a deep scan or restore of the source (and into the folder) that the
    // request carries.
    void RunAction(TXQVAction* action);
    void StartDiskImage();
    void StartDeepScan(const TXQVSource& source);
    void StartRestore(const TXQVSource& source, const QString& folder);

private:
    void actionNotified(XCore::IXNotification* n);
    void freeGears();

    TXQVDataGear* dataGear_ = nullptr;
    TXQVViewGear* viewGear_ = nullptr;
    XCore::TXGear* workerGear_ = nullptr;
    XCore::TXErrorPolicy previousPolicy_;
};

// The engine over its three gear classes.
template <typename TData, typename TView, typename TWorker> class TXQVEngineOf : public TXQVEngine {
protected:
    TXQVEngineOf() = default;
    TXQVDataGear* CreateDataGear() override { return host::Construct<TData>(this); }
    TXQVViewGear* CreateViewGear() override { return host::Construct<TView>(this); }
    XCore::TXGear* CreateWorkerGear() override { return host::Construct<TWorker>(this); }
};

} // namespace XQV
