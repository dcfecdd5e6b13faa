// Synchronous calls from background threads into the main thread: served by the event loop
// and by a main thread that waits for the thread to end, with errors and exceptions routed
// back to the caller.
#include "core/engine/main_thread_calls.h"
#include "core/errors/thread_errors.h"
#include "host/thread_id.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

enum class Serve { WaitForTheThread, EventLoop };
struct SyncCase {
    const char* name;
    Serve serve;
    int calls;
};
void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}
class Synchronizing : public ::testing::TestWithParam<SyncCase> {};

} // namespace

TEST_P(Synchronizing, CallsRunOnTheMainThreadWhileTheCallerWaits) {
    const SyncCase& c = GetParam();
    QList<uint32_t> ranOn;
    TXThreadEndSignal ended;
    int32_t errorSeenByThread = 0;
    std::thread worker([&] {
        TXThreadErrorScope errors;
        for (int i = 0; i < c.calls; ++i)
            Synchronize([&] {
                ranOn << host::CurrentThreadId();
                SetThreadError(45); // lands in the calling thread's record
            });
        errorSeenByThread = GetThreadErrorCode();
        ended.Set();
    });
    if (c.serve == Serve::WaitForTheThread) {
        JoinServingCalls(worker, ended);
    } else {
        QElapsedTimer t;
        t.start();
        while (!ended.IsSet() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        worker.join();
    }
    ASSERT_EQ(ranOn.size(), c.calls);
    for (uint32_t id : ranOn)
        EXPECT_EQ(id, host::MainThreadId());
    EXPECT_EQ(errorSeenByThread, c.calls > 0 ? 45 : 0);
    EXPECT_EQ(GetThreadErrorCode(), 0); // the main thread's own record is untouched
}

INSTANTIATE_TEST_SUITE_P(
    MainThreadCalls, Synchronizing,
    ::testing::Values(SyncCase{"ServedWhileJoining", Serve::WaitForTheThread, 3},
                      SyncCase{"ServedByTheEventLoop", Serve::EventLoop, 3},
                      SyncCase{"ThreadWithoutCalls", Serve::WaitForTheThread, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainThreadCalls, ExceptionOfTheCallReachesTheCallingThread) {
    TXThreadEndSignal ended;
    bool caught = false;
    std::thread worker([&] {
        TXThreadErrorScope errors;
        try {
            Synchronize([] { throw EXError(11); });
        } catch (const EXError& e) {
            caught = e.Code() == 11;
        }
        ended.Set();
    });
    JoinServingCalls(worker, ended);
    EXPECT_TRUE(caught);
}

TEST(MainThreadCalls, OnTheMainThreadTheCallRunsAtOnce) {
    bool ran = false;
    Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}
