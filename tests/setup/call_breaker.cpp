/*
 * Puts its own rename and remove functions in front of the C library's. Each passes through Count
 * and then hands its arguments to the real function, looked up by name. EndBeforeCall sets the
 * limit that Count compares with, and the call that reaches it is never carried out.
 */
#include "tests/setup/call_breaker.h"

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace XInstallTests {

namespace {

std::atomic<int> endAt{0};
std::atomic<int> counted{0};

// With a limit of 3, two calls go through and the third ends the process. _exit runs no
// destructors or exit handlers, so nothing is tidied up, as after a kill.
void Count() {
    const int at = endAt.load();
    if (at > 0 && ++counted == at)
        ::_exit(9);
}

// The C library's own function of that name.
template <typename Function> Function Real(const char* name) {
    // RTLD_NEXT searches after this program; a plain lookup could find the wrapper itself and
    // recurse without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void EndBeforeCall(int n) {
    counted = 0;
    endAt = n;
}

int CallsCounted() {
    return counted.load();
}

} // namespace XInstallTests

using XInstallTests::Count;
using XInstallTests::Real;

extern "C" {

int rename(const char* from, const char* to) noexcept {
    Count();
    return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    Count();
    return Real<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder,
                                                                         to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned flags) noexcept {
    Count();
    return Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
        fromFolder, from, toFolder, to, flags);
}

int unlink(const char* name) noexcept {
    Count();
    return Real<int (*)(const char*)>("unlink")(name);
}

int unlinkat(int folder, const char* name, int flags) noexcept {
    Count();
    return Real<int (*)(int, const char*, int)>("unlinkat")(folder, name, flags);
}

int rmdir(const char* name) noexcept {
    Count();
    return Real<int (*)(const char*)>("rmdir")(name);
}

} // extern "C"
