#pragma once
// The calling thread's error record. A thread that registered has its own record; every
// other thread shares the main thread's. While the main thread runs a synchronous call for
// a background thread, the override routes the main thread's errors to that thread's record.
#include "core/errors/error_data.h"

namespace XCore {

TXErrorData GetThreadError();
int32_t GetThreadErrorCode();
QString GetThreadErrorText();
void ClearThreadError();
void CheckThreadError();
[[noreturn]] void RaiseThreadError();
void SetThreadError(int32_t code, int32_t sysCode = 0, const QString& text = QString(),
                    uint8_t raise = 0);
void SetThreadErrorIfEmpty(int32_t code, int32_t sysCode = 0, const QString& text = QString(),
                           uint8_t raise = 0);
void SetThreadResult(bool success, int32_t code, int32_t sysCode = 0,
                     const QString& text = QString(), uint8_t raise = 0);
void SetThreadResultIfEmpty(bool success, int32_t code, int32_t sysCode = 0,
                            const QString& text = QString(), uint8_t raise = 0);
void SetThreadErrorPolicy(const TXErrorPolicy& policy);
TXErrorPolicy GetThreadErrorPolicy();

void RegisterErrorThread(uint32_t threadId);
void UnregisterErrorThread(uint32_t threadId);
void SetErrorThreadOverride(uint32_t threadId);
void ClearErrorThreadOverride();

// Starts and ends the registry. After ShutdownErrorRegistry writers do nothing and readers
// give their defaults (code 3, empty text). The registry's memory is never freed, so a
// thread still running at exit never touches freed memory.
void StartupErrorRegistry();
void ShutdownErrorRegistry();

// Registers the calling thread with a record of its own that inherits the main thread's
// raise policy, and unregisters it when the scope ends.
class TXThreadErrorScope {
public:
    TXThreadErrorScope();
    ~TXThreadErrorScope();
    TXThreadErrorScope(const TXThreadErrorScope&) = delete;
    TXThreadErrorScope& operator=(const TXThreadErrorScope&) = delete;

private:
    uint32_t id_;
};

} // namespace XCore
