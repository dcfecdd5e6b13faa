// The end of a thread's work is announced on the main thread; a thread that frees itself
// then goes through Free, and a thread its owner frees first takes the announcement with it.
#include "host/thread.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct Events {
    int announced = 0;
    int beforeDestruction = 0;
};

class QuickThread : public host::Thread {
    X_OBJECT(QuickThread, host::Thread)
public:
    explicit QuickThread(Events* events) : events_(events) {}

protected:
    void Execute() override {}
    void BeforeDestruction() override { ++events_->beforeDestruction; }

private:
    Events* events_;
};

X_DEFINE_CLASS(QuickThread)

} // namespace

TEST(Thread, FreeOnTerminateFreesThroughFree) {
    Events events;
    auto* thread = host::Construct<QuickThread>(&events);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate([&](host::Thread*) { ++events.announced; });
    thread->Start();
    thread->WaitFor();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.announced, 1);
    EXPECT_EQ(events.beforeDestruction, 1);
}

TEST(Thread, AThreadFreedBeforeItsAnnouncementIsNeverAnnounced) {
    Events events;
    auto* thread = host::Construct<QuickThread>(&events);
    thread->SetOnTerminate([&](host::Thread*) { ++events.announced; });
    thread->Start();
    thread->WaitFor();
    thread->Free();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.announced, 0);
    EXPECT_EQ(events.beforeDestruction, 1);
}
