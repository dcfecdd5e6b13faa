// Workers: the first outcome counts, Start re-arms, a later Finish keeps a failure, and
// progress reaches the worker's observers on the main thread through its engine.
#include "core/engine/engine.h"
#include "core/errors/thread_errors.h"
#include "core/workers/worker.h"
#include "host/thread_id.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace XCore;

namespace {

class Watcher : public TXObject {
    X_OBJECT(Watcher, TXObject)
public:
    QStringList events;
    QList<int32_t> positions;
    QList<uint32_t> threads;
    void Receive(IXNotification* n) {
        // The aspects are tried in turn and the first match decides, so one notification adds one
        // entry at most; other kinds are ignored. The thread id is taken here, in whichever thread
        // delivers.
        if (auto* t = AspectOf<TXOperationTerminatedAspect>(n))
            events << QStringLiteral("operation %1 %2").arg(t->Text).arg(t->Error.Code);
        else if (AspectOf<TXTaskTerminatedAspect>(n))
            events << QStringLiteral("task");
        else if (auto* p = AspectOf<TXProgressChangedAspect>(n)) {
            positions << p->Position;
            threads << host::CurrentThreadId();
        }
    }
    TXNotifyEvent cb() { return TXNotifyEvent(this, &Watcher::Receive); }
};
X_DEFINE_CLASS(Watcher)

class Workers : public ::testing::Test {
protected:
    void SetUp() override {
        worker = Construct<TXWorker>(nullptr, uint8_t(0));
        worker->SetName(QStringLiteral("Scan"));
        watcher = Construct<Watcher>();
        worker->AddObserverForAll(watcher->cb());
    }
    // The worker goes first, because it holds the callback into the watcher.
    void TearDown() override {
        worker->Free();
        watcher->Free();
    }
    TXWorker* worker = nullptr;
    Watcher* watcher = nullptr;
};

using Steps = std::function<void(IXWorker&)>;
struct OutcomeCase {
    const char* name;
    Steps steps;
    bool succeeded;
    int32_t code;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}
class Outcomes : public Workers, public ::testing::WithParamInterface<OutcomeCase> {};

TXErrorData code(int32_t c) {
    return TXErrorData::Create(c, 5, QStringLiteral("why"));
}

} // namespace

TEST_P(Outcomes, TheFirstOutcomeCounts) {
    // Each case runs on a worker that has been started once; code 1 counts as success, the other
    // codes in the table as failures.
    worker->Start();
    GetParam().steps(*worker);
    EXPECT_TRUE(worker->GetTerminated());
    EXPECT_EQ(worker->GetSucceeded(), GetParam().succeeded);
    EXPECT_EQ(worker->GetErrorData().Code, GetParam().code);
}

// An outcome holds until Start clears it: 44 then 11 stays 44, and Finish after 11 leaves 11. With
// Start in between, the later 45 counts, or the 1 that Finish sets.
INSTANTIATE_TEST_SUITE_P(
    Workers, Outcomes,
    ::testing::Values(
        OutcomeCase{"Finish", [](IXWorker& w) { w.Finish(); }, true, 1},
        OutcomeCase{"TerminateWithAFailure", [](IXWorker& w) { w.Terminate(code(44)); }, false, 44},
        OutcomeCase{"TerminateOnRequest", [](IXWorker& w) { w.Terminate(code(1)); }, true, 1},
        OutcomeCase{"SecondTerminateIgnored",
                    [](IXWorker& w) {
                        w.Terminate(code(44));
                        w.Terminate(code(11));
                    },
                    false, 44},
        OutcomeCase{"FinishAfterAFailureKeepsIt",
                    [](IXWorker& w) {
                        w.Terminate(code(11));
                        w.Finish();
                    },
                    false, 11},
        OutcomeCase{"StartRearms",
                    [](IXWorker& w) {
                        w.Terminate(code(44));
                        w.Start();
                        w.Terminate(code(45));
                    },
                    false, 45},
        OutcomeCase{"FinishAfterRestart",
                    [](IXWorker& w) {
                        w.Terminate(code(44));
                        w.Start();
                        w.Finish();
                    },
                    true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Workers, TerminateAnnouncesOperationThenTaskOnceWithTheErrorCopy) {
    worker->Terminate(code(44));
    // The second call is silent: one operation and one task event in total, with the worker's name
    // and the first code in the text.
    worker->Terminate(code(45));
    EXPECT_EQ(watcher->events, (QStringList{"operation Scan 44", "task"}));
    EXPECT_EQ(worker->GetErrorData().Text, QStringLiteral("why"));
    worker->Finish();
    EXPECT_EQ(watcher->events.last(), QStringLiteral("task"));
}

TEST_F(Workers, ProgressWithoutAnEngineReachesTheObserversAtOnce) {
    // Positions run to 1000, so 30 percent arrives as 300. With no engine set the observer is
    // called inside SetPercent, and no event loop is needed.
    worker->GetProgress()->SetPercent(30);
    EXPECT_EQ(watcher->positions, QList<int32_t>{300});
}

TEST_F(Workers, ProgressFromAThreadArrivesOnTheMainThreadInOrder) {
    TXEngine* engine = Construct<TXEngine>();
    worker->SetEngine(engine);
    std::thread task([this] {
        TXThreadErrorScope errors;
        worker->Start();
        Ref<IXProgress> p = worker->GetProgress();
        // With a maximum of 4 each Step is worth 1000 / 4 = 250, which gives the positions checked
        // below.
        p->SetMax(4);
        for (int i = 0; i < 4; ++i)
            p->Step();
        worker->Finish();
    });
    // join makes the thread's writes to the watcher visible here, so its lists can be read without
    // a lock.
    task.join();
    EXPECT_TRUE(watcher->positions.isEmpty());                       // posted, not yet delivered
    EXPECT_EQ(watcher->events, QStringList{QStringLiteral("task")}); // sent in the task's thread
    QElapsedTimer t;
    t.start();
    // Posted progress is delivered only while this thread processes events. The loop ends with the
    // fourth position or after 5 seconds, so lost progress fails the test instead of hanging it.
    while (watcher->positions.size() < 4 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(watcher->positions, (QList<int32_t>{250, 500, 750, 1000}));
    for (uint32_t id : watcher->threads)
        EXPECT_EQ(id, host::MainThreadId());
    // Detached before the engine is freed, since the worker lives on until TearDown.
    worker->SetEngine(nullptr);
    engine->Free();
}

TEST(Worker, WorkerWithoutProgressOfItsOwnReportsNothing) {
    auto* w = Construct<TXCustomWorker>(nullptr, uint8_t(0));
    auto* watcher = Construct<Watcher>();
    w->AddObserverForAll(watcher->cb());
    // The base worker still returns a progress object that can be called, but it drops what it is
    // told: the position stays 0 and no observer hears of it.
    w->GetProgress()->SetPercent(50);
    EXPECT_EQ(w->GetProgress()->GetPosition(), 0);
    EXPECT_TRUE(watcher->positions.isEmpty());
    w->Free();
    watcher->Free();
}
