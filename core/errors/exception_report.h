#pragma once
// The application's error path for exceptions that reach the top of a message handler:
// an exception never unwinds through the event loop; it is recorded and reported here.
#include "host/method.h"

#include <exception>

namespace XCore {

using TXExceptionHandler = host::Method<void(const std::exception_ptr&)>;

// Installs the application's handler (an unassigned one restores the default, a log line).
void SetApplicationExceptionHandler(TXExceptionHandler handler);
TXExceptionHandler ApplicationExceptionHandler();
// Records the failure in the calling thread's error record (EXError keeps its code, any
// other exception records 3 with its message) and hands it to the application's handler.
// The silent exceptions (EAbort, EEmptyError) are dropped.
void ReportException(const std::exception_ptr& error);

// Runs Handler (a click or other event handler); what it raises is reported here and goes no
// further.
template <typename F> void RunGuarded(F&& handler) {
    try {
        handler();
    } catch (...) {
        ReportException(std::current_exception());
    }
}

} // namespace XCore
