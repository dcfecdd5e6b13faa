/*
 * Runs the core application object and its engine. Quit and clock changes arrive as messages at
 * the engine's window, where WndProc turns them into Terminate or a notification to observers.
 * StartupCoreApp must run before KWCoreApp is used, and ShutdownCoreApp frees the instance.
 */
#include "core/app/core_app.h"

#include "core/messaging/notification.h"
#include "host/time_change_watch.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>

namespace XCore {

X_DEFINE_CLASS(TXAppEngine)
X_DEFINE_CLASS(TXKWCoreApp)

namespace {

std::atomic<TXKWCoreApp*> instance{nullptr};
// The instance's flag, kept apart so that threads never reach into the object itself.
std::atomic<bool> appTerminated{false};

} // namespace

void TXAppEngine::WndProc(host::WindowMessage& message) {
    if (message.Msg == WM_QUIT)
        app_->Terminate();
    else if (message.Msg == WM_TIMECHANGE)
        NotifyObservers(CreateNotification(Construct<TXSystemTimeChangedAspect>(), this));
    TXEngine::WndProc(message);
}

TXKWCoreApp::~TXKWCoreApp() {
    // The watch was built on the engine's window, so it goes before the engine is freed.
    timeWatch_.reset();
    if (TXAppEngine* engine = engine_) {
        engine_ = nullptr;
        engine->Free();
    }
}

void TXKWCoreApp::Initialize() {
    engine_ = Construct<TXAppEngine>(this);
}

void TXKWCoreApp::Initialized() {
    // Qt's quit reaches the engine's window as the platform's quit message.
    host::MessageWindow* window = engine_->GetWindowHandle();
    if (QCoreApplication* app = QCoreApplication::instance(); app && window) {
        // The window is the connection's context object, so Qt drops the connection when the
        // window is destroyed.
        QObject::connect(app, &QCoreApplication::aboutToQuit, window,
                         [window] { window->SendMessage(WM_QUIT); });
        // A change of the wall clock reaches it as the platform's time-change message.
        timeWatch_ = std::make_unique<host::TimeChangeWatch>(window, WM_TIMECHANGE);
    }
}

void TXKWCoreApp::Terminate() {
    if (terminated_.exchange(true, std::memory_order_acq_rel))
        return;
    // Only the registered instance raises the shared flag, and it does so before the observers are
    // told, so they already read it as set.
    if (instance.load(std::memory_order_acquire) == this)
        appTerminated.store(true, std::memory_order_release);
    engine_->NotifyObservers(CreateNotification(Construct<TXAppTerminatedAspect>(), this));
}

TXDateTimeValue TXKWCoreApp::Now() {
    return LocalNow();
}

TXDateTimeValue TXKWCoreApp::NowUTC() {
    return UtcNow();
}

TXDateTimeValue TXKWCoreApp::Date() {
    return std::trunc(Now());
}

TXDateTimeValue TXKWCoreApp::Time() {
    // The clock is read once, so both parts belong to the same moment: 10.75 gives 0.75.
    const TXDateTimeValue now = Now();
    return now - std::trunc(now);
}

void TXKWCoreApp::StartTicks(qint32& ticks) {
    ticks = qint32(GetTickCount());
}

void TXKWCoreApp::ElapsedTicks(qint32& ticks) {
    // Unsigned subtraction survives the wrap: a start of 0xFFFFFFF0 and a present count of 0x10
    // give 32. The start value is overwritten, so measuring again needs a new StartTicks.
    ticks = qint32(GetTickCount() - quint32(ticks));
}

quint32 TXKWCoreApp::GetTickCount() {
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsAppTerminated() {
    return appTerminated.load(std::memory_order_acquire);
}

TXKWCoreApp* KWCoreApp() {
    return instance.load(std::memory_order_acquire);
}

void StartupCoreApp() {
    if (instance.load())
        return;
    appTerminated.store(false, std::memory_order_release);
    instance.store(Construct<TXKWCoreApp>(), std::memory_order_release);
}

void ShutdownCoreApp() {
    // The pointer is cleared before the object is freed, so KWCoreApp returns null during
    // destruction.
    if (TXKWCoreApp* app = instance.exchange(nullptr))
        app->Free();
}

} // namespace XCore
