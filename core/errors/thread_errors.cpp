/*
 * Keeps error records in one process-wide list keyed by thread id and applies each read or write
 * to the record that stands for the calling thread. slot() picks that record, for the readers
 * directly and for the writers through withSlot, with the registry's lock held. A background
 * thread gets its record from RegisterErrorThread or a TXThreadErrorScope, while the main thread's
 * is made on first use. The shutdown flag is tested before the lock, so calls that start after the
 * shutdown return at once.
 */
#include "core/errors/thread_errors.h"

#include "core/base/lite_list.h"
#include "host/thread_id.h"

#include <atomic>
#include <mutex>

namespace XCore {

namespace {

struct Registry {
    // Recursive, because withSlot runs its callback under the lock, and a callback that comes back
    // to these functions on the same thread must not block itself.
    std::recursive_mutex mutex;
    TXLitePairs<uint32_t, TXErrorData> records{
        {}, [](const TXErrorData&, const TXErrorData&) { return 0; }};
};

// Never destroyed: a thread that outlives the registry's shutdown still finds valid memory.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

std::atomic<bool> g_shutdown{false};
std::atomic<uint32_t> g_override{0};

// The calling thread's slot; the registry lock must be held.
TXErrorData& slot() {
    Registry& r = registry();
    uint32_t id = host::CurrentThreadId();
    const uint32_t main = host::MainThreadId();
    if (id == main) {
        // The override counts for the main thread alone. With main id 1 and override 7, the main
        // thread's errors go to record 7; if 7 has no record, the lookup falls back to record 1.
        const uint32_t o = g_override.load(std::memory_order_acquire);
        if (o != 0)
            id = o;
    }
    int i = r.records.IndexOfKey(id);
    if (i < 0)
        i = r.records.IndexOfKey(main);
    if (i < 0)
        i = r.records.Add(main, TXErrorData{});
    return r.records.PItems(i)->Value;
}

// The lock is held while f works, since slot() returns a reference into the shared list. If f
// throws, as a check or raise may, the guard still releases the lock.
template <typename F> void withSlot(F&& f) {
    if (g_shutdown.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(registry().mutex);
    f(slot());
}

} // namespace

TXErrorData GetThreadError() {
    if (g_shutdown.load(std::memory_order_acquire))
        return TXErrorData::CreateCode(xecUnspecified);
    std::lock_guard lock(registry().mutex);
    return slot();
}

int32_t GetThreadErrorCode() {
    if (g_shutdown.load(std::memory_order_acquire))
        return xecUnspecified;
    std::lock_guard lock(registry().mutex);
    return slot().Code;
}

QString GetThreadErrorText() {
    if (g_shutdown.load(std::memory_order_acquire))
        return QString();
    std::lock_guard lock(registry().mutex);
    return slot().Text;
}

TXErrorPolicy GetThreadErrorPolicy() {
    if (g_shutdown.load(std::memory_order_acquire))
        return {};
    std::lock_guard lock(registry().mutex);
    return slot().Policy;
}

void ClearThreadError() {
    withSlot([](TXErrorData& d) { d.Clear(); });
}

void CheckThreadError() {
    withSlot([](TXErrorData& d) { d.Check(); });
}

void RaiseThreadError() {
    withSlot([](TXErrorData& d) { d.RaiseError(); });
    // Reached when the registry is shut down or the record raised nothing; a function declared
    // noreturn must not return to its caller.
    throw EXError(xecUnspecified);
}

void SetThreadError(int32_t code, int32_t sysCode, const QString& text, uint8_t raise) {
    withSlot([&](TXErrorData& d) { d.SetError(code, sysCode, text, raise); });
}

void SetThreadErrorIfEmpty(int32_t code, int32_t sysCode, const QString& text, uint8_t raise) {
    withSlot([&](TXErrorData& d) { d.SetErrorIfEmpty(code, sysCode, text, raise); });
}

void SetThreadResult(bool success, int32_t code, int32_t sysCode, const QString& text,
                     uint8_t raise) {
    withSlot([&](TXErrorData& d) { d.SetResult(success, code, sysCode, text, raise); });
}

void SetThreadResultIfEmpty(bool success, int32_t code, int32_t sysCode, const QString& text,
                            uint8_t raise) {
    withSlot([&](TXErrorData& d) { d.SetResultIfEmpty(success, code, sysCode, text, raise); });
}

void SetThreadErrorPolicy(const TXErrorPolicy& policy) {
    withSlot([&](TXErrorData& d) { d.SetPolicy(policy); });
}

void RegisterErrorThread(uint32_t threadId) {
    if (g_shutdown.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(registry().mutex);
    // Registering a thread twice keeps its existing record together with the error in it.
    if (registry().records.IndexOfKey(threadId) < 0)
        registry().records.Add(threadId, TXErrorData{});
}

void UnregisterErrorThread(uint32_t threadId) {
    if (g_shutdown.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(registry().mutex);
    registry().records.Remove(threadId);
}

void SetErrorThreadOverride(uint32_t threadId) {
    g_override.store(threadId, std::memory_order_release);
}
void ClearErrorThreadOverride() {
    g_override.store(0, std::memory_order_release);
}

void StartupErrorRegistry() {
    std::lock_guard lock(registry().mutex);
    registry().records.Clear();
    g_override.store(0);
    // The flag is cleared last, so other threads are let in only after the old records and the
    // override are gone.
    g_shutdown.store(false, std::memory_order_release);
}

void ShutdownErrorRegistry() {
    // The flag is set before the lock is taken, so that new calls turn away while the records are
    // cleared.
    g_shutdown.store(true, std::memory_order_release);
    std::lock_guard lock(registry().mutex);
    registry().records.Clear();
}

TXThreadErrorScope::TXThreadErrorScope() : id_(host::CurrentThreadId()) {
    if (g_shutdown.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(registry().mutex);
    // Inherit the main thread's raise policy.
    const int main = registry().records.IndexOfKey(host::MainThreadId());
    TXErrorData fresh;
    if (main >= 0)
        fresh.Policy = registry().records.PItems(main)->Value.Policy;
    if (registry().records.IndexOfKey(id_) < 0)
        registry().records.Add(id_, fresh);
}

TXThreadErrorScope::~TXThreadErrorScope() {
    // The main thread's record outlives the scope because threads without a record share it.
    if (id_ != host::MainThreadId())
        UnregisterErrorThread(id_);
}

} // namespace XCore
