#pragma once

// Qt passes posted events and queued calls to the receiving thread under its own locks,
// which the thread sanitizer cannot see because Qt is not built with it. The thread that
// posts hands the object over after it is filled and the receiver takes it over before it
// reads it, so that the sanitizer knows what was written first. Outside sanitizer builds
// both are nothing.

#if defined(__SANITIZE_THREAD__)
#define HOST_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HOST_THREAD_SANITIZER 1
#endif
#endif

#if defined(HOST_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace host {

inline void HandOver(void* object) {
#if defined(HOST_THREAD_SANITIZER)
    __tsan_release(object);
#else
    (void)object;
#endif
}

inline void TakeOver(void* object) {
#if defined(HOST_THREAD_SANITIZER)
    __tsan_acquire(object);
#else
    (void)object;
#endif
}

} // namespace host
