// The threading rule of notifications: a work thread that notifies an observable bound to an
// engine directly, or sends through that engine, is caught; posting through the engine, an
// observable of no engine, and a worker announcing its end on its task's thread are not.
#include "core/engine/engine.h"
#include "core/errors/thread_errors.h"
#include "core/messaging/thread_rule.h"
#include "core/workers/worker.h"
#include "host/owned.h"
#include "host/thread_id.h"
#include "tests/support/event_loop.h"
#include "tests/support/thread_rule_watch.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace XCore;
using testing_support::ThreadRuleRecorder;

namespace {

class RuleAspect : public TXChangedAspect {
    X_OBJECT(RuleAspect, TXChangedAspect)
public:
    RuleAspect() = default;
};
X_DEFINE_CLASS(RuleAspect)

class MainThreadObservable : public TXObservable {
    X_OBJECT(MainThreadObservable, TXObservable)
protected:
    explicit MainThreadObservable(IXEngine* engine = nullptr) : TXObservable(engine) {}
};
X_DEFINE_CLASS(MainThreadObservable)

class RuleEngine : public TXEngine {
    X_OBJECT(RuleEngine, TXEngine)
};
X_DEFINE_CLASS(RuleEngine)

// An engine, an observable bound to it, one of no engine and a worker bound to it, each
// heard by a listener that notes the threads it was called on.
struct Rig {
    host::Owned<RuleEngine> engine{Construct<RuleEngine>()};
    host::Owned<MainThreadObservable> bound{Construct<MainThreadObservable>(engine.get())};
    host::Owned<MainThreadObservable> unbound{Construct<MainThreadObservable>()};
    Ref<IXWorker> worker{Construct<TXWorker>(engine.get(), uint8_t(2))};
    std::vector<uint32_t> heardOn;

    Rig() {
        const TXNotifyEvent listener(this, &Rig::heard);
        bound->AddObserverForAll(listener);
        unbound->AddObserverForAll(listener);
        worker->AddObserverForAll(listener);
    }
    void heard(IXNotification*) { heardOn.push_back(host::CurrentThreadId()); }
};

Ref<IXNotification> ruleNotification() {
    return CreateNotification(Construct<RuleAspect>());
}

struct RuleCase {
    const char* name;
    bool onWorkThread;
    std::function<void(Rig&)> reach;
    QStringList caughtAt; // the classes named by the breaches, in order
    int heard;            // notifications the listeners hear once the loop has run
};
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}
class ThreadRule : public ::testing::TestWithParam<RuleCase> {};

} // namespace

TEST_P(ThreadRule, OnlyAWorkThreadThatReachesTheMainThreadsObservablesDirectlyIsCaught) {
    const RuleCase& c = GetParam();
    ThreadRuleRecorder recorder;
    Rig rig;
    if (c.onWorkThread)
        std::thread([&] {
            TXThreadErrorScope errors;
            c.reach(rig);
        }).join();
    else
        c.reach(rig);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return int(rig.heardOn.size()) >= c.heard; }));
    EXPECT_EQ(int(rig.heardOn.size()), c.heard);

    QStringList caughtAt;
    for (const TXThreadRuleBreach& breach : recorder.Breaches()) {
        caughtAt << breach.Target;
        EXPECT_EQ(breach.Message, QStringLiteral("RuleAspect"));
        EXPECT_NE(breach.ThreadId, host::MainThreadId());
    }
    EXPECT_EQ(caughtAt, c.caughtAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadRule,
    ::testing::Values(RuleCase{"NotifyingAnEngineBoundObservable",
                               true,
                               [](Rig& r) { r.bound->NotifyObservers(ruleNotification()); },
                               {"MainThreadObservable"},
                               1},
                      // Sending drains the engine's queue on the calling thread.
                      RuleCase{"SendingThroughTheEngine",
                               true,
                               [](Rig& r) { r.bound->SendNotification(ruleNotification()); },
                               {"RuleEngine", "MainThreadObservable"},
                               1},
                      RuleCase{"PostingThroughTheEngine",
                               true,
                               [](Rig& r) { r.bound->PostNotification(ruleNotification()); },
                               {},
                               1},
                      RuleCase{"NotifyingAnObservableOfNoEngine",
                               true,
                               [](Rig& r) { r.unbound->NotifyObservers(ruleNotification()); },
                               {},
                               1},
                      // Its operation's end and its task's end.
                      RuleCase{"AWorkerEndingOnItsTasksThread",
                               true,
                               [](Rig& r) {
                                   r.worker->Start();
                                   r.worker->Terminate(TXErrorData());
                               },
                               {},
                               2},
                      RuleCase{"NotifyingOnTheMainThread",
                               false,
                               [](Rig& r) { r.bound->NotifyObservers(ruleNotification()); },
                               {},
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThreadRuleDeathTest, TheSanitizerAndThreadBuildsStopAtTheFirstBreach) {
#if !defined(CORVELLO_CHECK_THREAD_RULE)
    EXPECT_EQ(DefaultThreadRuleHandler(), nullptr);
    GTEST_SKIP() << "this build does not check the threading rule by itself";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(DefaultThreadRuleHandler(), &AbortOnThreadRuleBreach);
    Rig rig;
    EXPECT_DEATH(
        {
            SetThreadRuleHandler(DefaultThreadRuleHandler());
            std::thread([&] { rig.bound->NotifyObservers(ruleNotification()); }).join();
        },
        "Threading rule broken: thread [0-9]+ gave RuleAspect to MainThreadObservable directly");
#endif
}
