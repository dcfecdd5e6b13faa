// The system's requests to end reach the program as one call on the main thread while it
// listens for them, and the signals get their former handling back when it stops listening.
#include "host/termination_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

int g_formerCalls = 0;
void formerHandler(int) {
    ++g_formerCalls;
}

bool pumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ARequestBecomesOneCallOnTheMainThread) {
    struct sigaction former = {}, saved = {};
    former.sa_handler = &formerHandler;
    sigemptyset(&former.sa_mask);
    ASSERT_EQ(::sigaction(GetParam(), &former, &saved), 0);
    g_formerCalls = 0;
    {
        int calls = 0;
        bool onMainThread = false;
        host::TerminationSignals requests([&] {
            ++calls;
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        ASSERT_EQ(::raise(GetParam()), 0);
        EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(g_formerCalls, 0);
    }
    // No longer listening: the signal is handled as before.
    ASSERT_EQ(::raise(GetParam()), 0);
    EXPECT_EQ(g_formerCalls, 1);
    ::sigaction(GetParam(), &saved, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "Terminate" : "Interrupt");
                         });

} // namespace
