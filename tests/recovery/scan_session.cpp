#include "tests/recovery/scan_session.h"

#include "core/engine/engine.h"
#include "core/errors/thread_errors.h"
#include "recovery/files/file_item.h"
#include "recovery/files/file_types.h"
#include "recovery/work/work_commands.h"
#include "recovery/work/worker_gear.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace scantest {

using namespace XCore;
using namespace XQV;

std::vector<const Found*> ScanOutcome::At(int64_t offset) const {
    std::vector<const Found*> at;
    for (const Found& f : Files)
        if (!f.Blocks.IsEmpty() && f.Blocks.Items(0).Start == offset)
            at.push_back(&f);
    return at;
}

namespace {

class Session : public XQVGearAccess {
public:
    Session(TXQVWorkerGear* gear, QEventLoop& loop, ScanOutcome& outcome, const ScanRequest& request)
        : gear_(gear), loop_(loop), outcome_(outcome), request_(request) {}

    void Cancel() override { gear_->Cancel(); }

    void Notify(IXNotification* n) {
        if (AspectOf<TXProgressChangedAspect>(n)) {
            if (outcome_.ProgressMessages++ == 0 && request_.OnFirstProgress)
                request_.OnFirstProgress(*this);
        } else if (auto* end = AspectOf<TXOperationThreadTerminatedAspect>(n)) {
            outcome_.Ended = true;
            outcome_.Operation = end->Text;
            outcome_.Error = end->Error;
            loop_.quit();
        }
    }

private:
    TXQVWorkerGear* gear_;
    QEventLoop& loop_;
    ScanOutcome& outcome_;
    const ScanRequest& request_;
};

} // namespace

ScanOutcome RunDeepScan(const ScanRequest& request, int timeoutMs) {
    ScanOutcome outcome;
    const TXErrorPolicy previous = GetThreadErrorPolicy();
    SetThreadErrorPolicy(TXErrorPolicy::Of({xecTerminated, xecDeviceNotReady}));
    auto* engine = Construct<TXEngine>();
    auto* files = Construct<TXQVFileCollection>();
    auto* gear = Construct<TXQVWorkerGear>(static_cast<IXEngine*>(engine));
    gear->SetFoundFiles(files);
    if (request.Wanted.isEmpty())
        TXQVFileTypes::ListAll(gear->WantedList);
    else
        gear->WantedList = request.Wanted;

    QEventLoop loop;
    Session session(gear, loop, outcome, request);
    const TXNotifyEvent listener(&session, &Session::Notify);
    gear->AddObserverForAll(listener);
    Ref<IXCommand> command;
    if (!request.Device.isEmpty())
        command = Ref<IXCommand>(Construct<TXQVDiskDeepScanWorkCommand>(gear, request.Device, int64_t(0)));
    else
        command = Ref<IXCommand>(Construct<TXQVDiskImageDeepScanWorkCommand>(gear, request.Image));
    gear->ExecuteCommand(command);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (gear->Thread())
        loop.exec();

    for (int i = 0; i < files->Count(); ++i) {
        const TXQVFileItem* item = files->Items(i);
        outcome.Files.push_back(Found{item->Name, item->Extension, item->Status.Bits(), item->Blocks(), item->Width,
                                      item->Height});
    }
    gear->RemoveCallback(listener);
    gear->Free();
    files->Free();
    engine->Free();
    SetThreadErrorPolicy(previous);
    return outcome;
}

QByteArray ReadExtents(const QString& path, const TXBlocks& blocks) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (const TXBlock& b : blocks) {
        f.seek(b.Start);
        bytes += f.read(b.Count);
    }
    return bytes;
}

} // namespace scantest
