/*
 * Gives network jobs their common ground: the HTTP client, the progress tree, the byte counters
 * and the way to the dialog. During a transfer the client reports to TransferWorkBegin,
 * TransferWork and TransferWorkEnd, which turn running counts into percent, speed and texts.
 * UpdateDialog copies these and hands them to the main thread in a synchronous call. Finish runs
 * there at the end, gives the data back to the wrapper and posts the closing message.
 * AfterConstruction must have run first, since the other methods use the client and progress tree
 * without testing for them.
 */
#include "online/net_thread.h"

#include "appframe/app/kw_app.h"
#include "appframe/language/language.h"
#include "core/app/core_app.h"
#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "core/text/display_texts.h"
#include "core/text/format_safe.h"
#include "online/net_dialog.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/net_thread_texts.h"
#include "online/proxy_settings.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <thread>

namespace XLoom {

using namespace XCore;

X_DEFINE_CLASS(TXThread)
X_DEFINE_CLASS(TXCustomNetThread)

namespace {

// Sizes up to this many kilobytes are shown in KB, larger ones in MB.
constexpr double kKilobyteLimit = 900;
// The dialog is brought up to date at most this often while bytes arrive.
constexpr qint64 kDialogIntervalMs = 100;

// The jobs in net_jobs.cpp pass these as plain 0 and 1, so the values must not change.
enum ProgressStyle : uint8_t { psNormal = 0, psMarquee = 1 };

} // namespace

// Data is still held here when Finish found no wrapper to give it to.
TXCustomNetThread::~TXCustomNetThread() {
    if (data_)
        data_->Free();
}

void TXCustomNetThread::AfterConstruction() {
    TXThread::AfterConstruction();
    // Must come first: RefuseRedirects and InstallRequestHandlers below already use the client.
    client_.reset(new host::HttpClient);
    client_->ReadTimeoutMs = 30000;
    client_->UserAgent = QStringLiteral("Corvello/") + QStringLiteral(CORVELLO_VERSION);
    client_->ShouldStop = [this] { return Terminated(); };
    RefuseRedirects();
    InstallRequestHandlers();
    progressGear_.reset(Construct<TXProgressGear>(static_cast<IXEngine*>(GetAppEngine())));
    root_ = progressGear_->Manager()->Start(QString());
    // The marquee runs until Transfer knows whether there is something to measure against.
    progressGear_->Manager()->SetStyle(psMarquee);
    proxy_.reset(Construct<TXProxySettings>());
    speedFormat_ = LgText(kTextTransferSpeed);
    totalsFormat_ = LgText(kTextTransferTotals);
    noTotalsFormat_ = LgText(kTextTransferNoTotals);
    finishFormat_ = LgText(kTextTransferFinished);
    hourWord_ = LgText(kTextHourWord);
    minuteWord_ = LgText(kTextMinuteWord);
    secondWord_ = LgText(kTextSecondWord);
}

// Ownership passes to the caller; with data_ cleared, the destructor leaves the object alone.
TXInternetDataFiler* TXCustomNetThread::TakeData() {
    TXInternetDataFiler* data = data_;
    data_ = nullptr;
    return data;
}

void TXCustomNetThread::GiveData(TXInternetDataFiler* data) {
    // Giving the object already held must not free it; a different one replaces and frees the old.
    if (data_ && data_ != data)
        data_->Free();
    data_ = data;
}

void TXCustomNetThread::InstallRequestHandlers() {
    client_->OnWorkBegin = [this](qint64 count) { return RequestWorkBegin(count); };
    client_->OnWork = [this](qint64 count) { return RequestWork(count); };
    // Without an end handler, requests of this phase add nothing to finishedBytes_.
    client_->OnWorkEnd = nullptr;
}

void TXCustomNetThread::InstallTransferHandlers() {
    client_->OnWorkBegin = [this](qint64 count) { return TransferWorkBegin(count); };
    client_->OnWork = [this](qint64 count) { return TransferWork(count); };
    client_->OnWorkEnd = [this] { TransferWorkEnd(); };
}

bool TXCustomNetThread::RequestWorkBegin(qint64) {
    return !Terminated();
}

bool TXCustomNetThread::RequestWork(qint64) {
    return !Terminated();
}

bool TXCustomNetThread::TransferWorkBegin(qint64 count) {
    if (Terminated())
        return false;
    // The first file's size was not learned beforehand, so the length announced now joins the
    // total.
    if (data_ && data_->Files()->FirstItemSize() == -1)
        expectedTotal_ += count;
    requestSize_ = count;
    // These start anew with each request, while finishedBytes_ and movedBytes_ run through the
    // whole job.
    requestPosition_ = 0;
    lastCount_ = 0;
    // With no total there is no percentage to show, and TransferWork must not measure against 0.
    if (expectedTotal_ == 0) {
        SetProgressStyle(psMarquee);
        sizeKnown_ = false;
    }
    return true;
}

// Count is the running total of the current request, so the new bytes are its difference from
// lastCount_.
bool TXCustomNetThread::TransferWork(qint64 count) {
    if (Terminated())
        return false;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 ms = lastEventTime_.isValid() ? lastEventTime_.msecsTo(now) : 1;
    // No time has passed, or the clock went back. lastCount_ stays untouched, so these bytes are
    // included in the next event that gets through.
    if (ms <= 0)
        return true;
    // Bytes per millisecond: 50000 new bytes in 25 ms make 2000.
    double speed = double(count - lastCount_) / double(ms);
    // The remaining time is divided by the speed, so it has to be above zero.
    if (!(speed > 0)) // 0, negative or not a number
        speed = 7;
    movedBytes_ += count - lastCount_;
    requestPosition_ += count - lastCount_;
    lastCount_ = count;
    const bool showNow = !dialogTime_.isValid() || dialogTime_.msecsTo(now) >= kDialogIntervalMs;
    lastEventTime_ = now;
    qint64 percent = 0;
    if (sizeKnown_) {
        // Kilobytes left divided by bytes per millisecond, which is about kilobytes per second,
        // give seconds: 10240000 bytes at speed 1000 are 10000 / 1000 = 10.
        const qint64 remaining =
            std::llround(double(expectedTotal_ - finishedBytes_ - count) / 1024.0 / speed);
        if (expectedTotal_ != 0)
            percent = std::llround(double(finishedBytes_ + count) / double(expectedTotal_) * 100);
        progressText_ =
            FormatSafe(totalsFormat_, {durationText(remaining), sizeText(finishedBytes_ + count),
                                       sizeText(expectedTotal_), QString::number(percent) + u'%'});
    } else if (requestSize_ == 0) {
        progressText_ = FormatSafe(noTotalsFormat_, {sizeText(movedBytes_)});
    } else {
        // The share of this request alone: 300 of 1200 bytes are 25. The progress text is left as
        // it was.
        percent = std::llround(double(requestPosition_) / double(requestSize_) * 100);
    }
    // More bytes than announced can push the value past 100, and a plain cast to eight bits would
    // turn 300 into 44.
    if (TXProgress* current = progressGear_->Manager()->Current())
        current->SetPercent(uint8_t(std::clamp<qint64>(percent, 0, 100)));
    speedText_ = FormatSafe(speedFormat_, {speed});
    // Each update waits for the main thread, so the counters follow every event that gets this far
    // but the dialog does not: with events at 0, 40, 90 and 130 ms it is refreshed at 0 and 130.
    if (showNow) {
        dialogTime_ = now;
        UpdateDialog();
    }
    return true;
}

void TXCustomNetThread::TransferWorkEnd() {
    lastCount_ = 0;
    // Adds the announced size, the same measure expectedTotal_ is built from; a negative size
    // counts as 0.
    finishedBytes_ += qMax<qint64>(requestSize_, 0);
}

void TXCustomNetThread::RefuseRedirects() {
    client_->HandleRedirects = false;
}

void TXCustomNetThread::FollowRedirects() {
    client_->HandleRedirects = true;
}

void TXCustomNetThread::ShowSummary(TXProgress* section) {
    section->EndSection();
    completed_ = true;
    // At least 1, because the average speed is divided by it. The seconds are cut, not rounded,
    // with the same lower limit: 2999 ms show as 2 and 400 ms as 1.
    const qint64 ms = qMax<qint64>(startTime_.msecsTo(QDateTime::currentDateTimeUtc()), 1);
    const qint64 seconds = qMax<qint64>(ms / 1000, 1);
    progressText_ = FormatSafe(finishFormat_, {sizeText(movedBytes_), durationText(seconds)});
    speedText_ = FormatSafe(speedFormat_, {double(movedBytes_) / double(ms)});
    // Called directly, past the interval test in TransferWork, so the final figures do reach the
    // dialog.
    UpdateDialog();
}

void TXCustomNetThread::Finish() {
    TXNetWrapper* wrapper = wrapper_;
    if (!wrapper)
        return; // the wrapper went; the data goes with the thread
    if (data_) {
        TXInternetDataFiler* data = TakeData();
        // The new server list is copied to the caller's while the data is still in hand;
        // takeDataBack comes after.
        if (data->CallerServers && data->Servers()->Changed()) {
            data->CallerServers->Assign(data->Servers());
            data->CallerServers->SetChanged(true);
        }
        wrapper->takeDataBack(data);
    }
    wrapper->ResultCode = resultCode_;
    resultText_.clear();
    // The text is what the dialog gets as its closing message; a cancelled or refused job leaves
    // it empty.
    switch (resultCode_) {
    case xecNone:
        completed_ = true;
        break;
    case xecTerminated:
    case xecRefused:
        break;
    case xecDownloadWrite:
        resultText_ = FormatSafe(LgText(kTextFileNotDownloaded), {GetThreadErrorText()});
        break;
    default:
        resultText_ = LgText(kTextServerUnreachable);
        break;
    }
    // Needs no Sync, as this already runs on the main thread. Data and ResultCode are in the
    // wrapper by now, so whoever handles the command finds them there.
    wrapper->ExecuteIntCommand(nullptr, 0, xhtNone, QString(), ncJobStopped,
                               QStringLiteral("stop"));
    // The dialog may show a message box and the caller may open a modal window: both run
    // after this call has returned, so the thread is not held while they are open.
    const bool completed = completed_;
    // The posted call works on copies and does not touch the thread object, which may be gone when
    // it runs.
    const QString text = resultText_;
    const QPointer<QObject> alive = wrapper->context_.get();
    wrapper->later([wrapper, alive, completed, text] {
        if (TXCustomNetDialog* dialog = wrapper->Dialog())
            dialog->Done(completed, text);
        // The wrapper goes with the engine, which may end while Done's message is up.
        if (alive && wrapper->OnDone)
            wrapper->OnDone(nullptr, wrapper);
    });
}

// Called after a request, before its result is judged, so that a cancel is not taken for a failure
// of the server.
void TXCustomNetThread::CheckCancel() {
    if (!Terminated())
        return;
    SetThreadError(xecTerminated);
    RaiseThreadError();
}

// Sleeps in slices of 10 ms, so a wait of 200 ms is up to 20 slices and a cancel is noticed after
// the current one.
void TXCustomNetThread::Pause(int ms) {
    for (int waited = 0; waited < ms && !Terminated(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void TXCustomNetThread::UpdateDialog() {
    // Everything is read here on the worker and captured by value, so the main thread does not
    // reach into the progress tree.
    const QString progress = progressText_, speed = speedText_;
    const int position = progressGear_->Manager()->GetPosition();
    const bool marquee = progressGear_->Manager()->Style() == psMarquee;
    Sync([this, progress, speed, position, marquee] {
        // wrapper_ is tested inside the call because the main thread may unlink it at any time
        // before.
        TXCustomNetDialog* dialog = wrapper_ ? wrapper_->Dialog() : nullptr;
        if (!dialog)
            return;
        dialog->SetProgressStyle(marquee);
        dialog->SetPosition(position);
        dialog->SetProgressText(progress);
        dialog->SetSpeedText(speed);
    });
}

void TXCustomNetThread::ShowCurrentFile(const QString& path) {
    currentFile_ = path;
    Sync([this, path] {
        if (TXCustomNetDialog* dialog = wrapper_ ? wrapper_->Dialog() : nullptr)
            dialog->SetCurrentFile(path);
    });
}

void TXCustomNetThread::SyncWrapperCommand(int32_t command, const QString& args) {
    Sync([this, command, args] {
        if (wrapper_)
            wrapper_->ExecuteIntCommand(nullptr, 0, xhtNone, QString(), command, args);
    });
}

// Changes the progress tree alone; the dialog shows the new style at the next UpdateDialog.
void TXCustomNetThread::SetProgressStyle(uint8_t style) {
    progressGear_->Manager()->SetStyle(style);
}

QString TXCustomNetThread::sizeText(qint64 bytes) const {
    return FormatByteSize(kKilobyteLimit, double(bytes));
}

QString TXCustomNetThread::durationText(qint64 seconds) const {
    return FormatDuration(hourWord_, minuteWord_, secondWord_, seconds);
}

} // namespace XLoom
