/*
 * Turns a caught exception into the calling thread's error record, then passes it to the
 * application's handler, or to the log when none is set. The two exceptions that mean a deliberate
 * abandonment leave before either step. The handler is shared by all threads and guarded by a
 * mutex.
 */
#include "core/errors/exception_report.h"

#include "core/errors/thread_errors.h"

#include <QtGlobal>
#include <mutex>

namespace XCore {

namespace {

std::mutex g_mutex;
TXExceptionHandler g_handler;

void logException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Unhandled exception: %s", e.what());
    } catch (...) {
        qWarning("Unhandled exception of an unknown kind");
    }
}

} // namespace

void SetApplicationExceptionHandler(TXExceptionHandler handler) {
    std::lock_guard lock(g_mutex);
    g_handler = handler;
}

TXExceptionHandler ApplicationExceptionHandler() {
    std::lock_guard lock(g_mutex);
    return g_handler;
}

void ReportException(const std::exception_ptr& error) {
    if (!error)
        return;
    // EEmptyError and EXError derive from host::Exception, so their clauses must stay ahead of it.
    try {
        std::rethrow_exception(error);
    } catch (const host::EAbort&) {
        return;
    } catch (const EEmptyError&) {
        return;
    } catch (const EXError& e) {
        // The exception's message is just the decimal code, so the text already recorded is passed
        // back in.
        SetThreadError(e.Code(), 0, GetThreadErrorText());
    } catch (const host::Exception& e) {
        SetThreadError(xecUnspecified, e.SystemCode(), e.Message());
    } catch (const std::exception& e) {
        SetThreadError(xecUnspecified, 0, QString::fromUtf8(e.what()));
    } catch (...) {
        SetThreadError(xecUnspecified);
    }
    TXExceptionHandler handler;
    {
        // Copied under the lock and called outside it, so a handler may itself replace the handler
        // without deadlock.
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    try {
        if (handler)
            handler(error);
        else
            logException(error);
    } catch (...) {
        logException(std::current_exception());
    }
}

} // namespace XCore
