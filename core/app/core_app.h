#pragma once
// The core application: the process-wide clock, the termination flag that every long loop
// polls, and the application engine whose window receives the system's quit and
// time-change messages.
#include "core/app/date_time.h"
#include "core/engine/engine.h"
#include "host/time_change_watch.h"

#include <atomic>
#include <memory>

namespace XCore {

class TXKWCoreApp;

// The platform's quit and time-change messages.
constexpr uint32_t WM_QUIT = 18;
constexpr uint32_t WM_TIMECHANGE = 30;

class TXAppEngine : public TXEngine {
    X_OBJECT(TXAppEngine, TXEngine)
public:
    // Quit terminates the application; a time change is announced at once to the engine's
    // observers; then the engine's own handling.
    void WndProc(host::WindowMessage& message) override;

protected:
    explicit TXAppEngine(TXKWCoreApp* app) : app_(app) {}

private:
    TXKWCoreApp* app_;
};

class TXKWCoreApp : public TXInitializableObject {
    X_OBJECT(TXKWCoreApp, TXInitializableObject)
public:
    ~TXKWCoreApp() override;

    TXAppEngine* Engine() const { return engine_; }
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
    // Only the first call has an effect: the flag is set, then the observers of the engine
    // are told at once, in the calling thread.
    void Terminate();

    virtual TXDateTimeValue Now();
    virtual TXDateTimeValue NowUTC();
    virtual TXDateTimeValue Date();
    virtual TXDateTimeValue Time();
    // Ticks := the millisecond tick count.
    virtual void StartTicks(qint32& ticks);
    // Ticks := the milliseconds since StartTicks (32-bit arithmetic that wraps).
    virtual void ElapsedTicks(qint32& ticks);

protected:
    TXKWCoreApp() = default;
    void Initialize() override;
    void Initialized() override;
    // Milliseconds since an arbitrary start, wrapping at 32 bits.
    virtual quint32 GetTickCount();

private:
    TXAppEngine* engine_ = nullptr;
    std::unique_ptr<host::TimeChangeWatch> timeWatch_;
    std::atomic<bool> terminated_{false};
};

// The terminated flag of the core application (False when there is none); safe to read
// from any thread.
bool IsAppTerminated();

// The process-wide instance (nullptr outside start-up and shut-down).
TXKWCoreApp* KWCoreApp();
void StartupCoreApp();
void ShutdownCoreApp();

} // namespace XCore
