/*
 * Checks on which thread an engine-bound observable or an engine is reached, and passes a breach
 * to one process-wide handler. CheckThreadRule collects the class names and the thread number, and
 * the handler decides what follows. AbortOnThreadRuleBreach, for one, prints the text of
 * DescribeThreadRuleBreach and ends the process.
 */
#include "core/messaging/thread_rule.h"

#include "core/messaging/observable_interfaces.h"
#include "core/workers/progress_interfaces.h"
#include "host/thread_id.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#if defined(CORVELLO_CHECK_THREAD_RULE)
#include <sanitizer/common_interface_defs.h>
#endif

namespace XCore {

namespace {

#if defined(CORVELLO_CHECK_THREAD_RULE)
constexpr TXThreadRuleHandler kDefaultHandler = AbortOnThreadRuleBreach;
#else
constexpr TXThreadRuleHandler kDefaultHandler = nullptr;
#endif

// Atomic because other threads read it in CheckThreadRule while it may be exchanged.
std::atomic<TXThreadRuleHandler> handler{kDefaultHandler};

} // namespace

QString DescribeThreadRuleBreach(const TXThreadRuleBreach& breach) {
    // Both texts go in through one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    return QStringLiteral("thread %1 gave %2 to %3 directly, but %3 is bound to an engine and "
                          "belongs to the main thread: post it through the engine instead")
        .arg(breach.ThreadId)
        .arg(breach.Message.isEmpty() ? QStringLiteral("a message") : breach.Message,
             breach.Target);
}

TXThreadRuleHandler DefaultThreadRuleHandler() {
    return kDefaultHandler;
}

TXThreadRuleHandler SetThreadRuleHandler(TXThreadRuleHandler next) {
    return handler.exchange(next);
}

void AbortOnThreadRuleBreach(const TXThreadRuleBreach& breach) {
    std::fprintf(stderr, "Threading rule broken: %s\n",
                 DescribeThreadRuleBreach(breach).toLocal8Bit().constData());
#if defined(CORVELLO_CHECK_THREAD_RULE)
    __sanitizer_print_stack_trace();
#endif
    std::abort();
}

void CheckThreadRule(host::Object& target, const host::Object* message) {
    // Read once, so the pointer tested is the pointer called even if another thread swaps the
    // handler in between.
    const TXThreadRuleHandler current = handler.load(std::memory_order_acquire);
    if (!current || host::IsMainThread() || dynamic_cast<IXWorker*>(&target))
        return;
    const host::Object* named = &target;
    if (auto* observable = dynamic_cast<IXObservable*>(&target))
        if (const host::Object* observed = observable->GetObservedObject())
            named = observed;
    // When the handler returns, so does this check: it does not stop the notification itself.
    current(TXThreadRuleBreach{host::CurrentThreadId(), named->ClassName(),
                               message ? message->ClassName() : QString()});
}

} // namespace XCore
