// Linked into the test binaries of the ThreadSanitizer build only.
//
// Qt starts a child process with a vfork-like clone: the child runs in the parent's memory,
// on the parent thread's sanitizer state, until it execs. The sanitizer's bookkeeping of the
// calls the child makes on the way (entered from Qt's library, left only by the exec) then
// stays behind in the parent's thread, which from then on has its locks ignored, so every
// later exchange with another thread is reported as a race. Here such a clone gets memory of
// its own: the child is a copy that still makes the parent wait until it has exec'd.
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list rest;
    va_start(rest, arg);
    auto* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    auto* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if ((flags & CLONE_VFORK) && (flags & CLONE_VM) && !(flags & CLONE_THREAD))
        flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
