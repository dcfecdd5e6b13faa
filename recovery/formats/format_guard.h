#pragma once
// How the formats end a walk early: a silent abort (cancellation, a read past the data)
// gives the failed result quietly; any other exception first lets the thread's error
// policy decide whether it must unwind the scan (a device that is gone), then fails.
#include "core/errors/error_data.h"
#include "core/errors/thread_errors.h"

namespace XQV {

[[noreturn]] inline void AbortSilently() {
    throw XCore::EEmptyError();
}

template <typename F> auto GuardedEnd(F&& body, decltype(body()) failed = -1) -> decltype(body()) {
    try {
        return body();
    } catch (const XCore::EEmptyError&) {
        return failed;
    } catch (...) {
        XCore::CheckThreadError();
        return failed;
    }
}

} // namespace XQV
