// The message engine on the Qt event loop: posting from threads, collapsing wake-ups,
// send versus post, dropping queued messages, commands, gears, and failures in a drain.
#include "core/engine/command.h"
#include "core/engine/engine.h"
#include "core/errors/exception_report.h"
#include "core/errors/thread_errors.h"
#include "host/thread_id.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace XCore;

namespace {

// Number of ValueAspect objects alive, used to see when queued messages are released. A plain int
// is enough, since a posting thread is joined before the main thread looks at it.
int g_liveAspects = 0;

class ValueAspect : public TXChangedAspect {
    X_OBJECT(ValueAspect, TXChangedAspect)
public:
    explicit ValueAspect(int v = 0) : value(v) { ++g_liveAspects; }
    ~ValueAspect() override { --g_liveAspects; }
    int value;
};
X_DEFINE_CLASS(ValueAspect)

// Counts the drains its window starts.
class CountingEngine : public TXEngine {
    X_OBJECT(CountingEngine, TXEngine)
public:
    int drains = 0;
    void WndProc(host::WindowMessage& m) override {
        // Counted before the base class runs, so a drain that ends early through an exception is
        // included.
        if (m.Msg == WM_XENGINE_QUEUE)
            ++drains;
        TXEngine::WndProc(m);
    }
};
X_DEFINE_CLASS(CountingEngine)

// Logs "<tag><value>" for every ValueAspect it receives, and on which thread.
class Sink : public TXObject {
    X_OBJECT(Sink, TXObject)
public:
    QStringList log;
    QList<uint32_t> threads;
    std::function<void(int)> action;
    void Receive(IXNotification* n) {
        const int v = AspectOf<ValueAspect>(n)->value;
        log << n->GetName() + QString::number(v);
        threads << host::CurrentThreadId();
        // The action runs after the logging, so a message whose action throws still appears in the
        // log.
        if (action)
            action(v);
    }
    // The callback points at this sink, so the sink has to outlive the observables that hold it.
    TXNotifyEvent cb() { return TXNotifyEvent(this, &Sink::Receive); }
};
X_DEFINE_CLASS(Sink)

Ref<IXNotification> value(int v, const QString& tag = QString()) {
    // Nobody frees the aspect by hand: it goes when its notification is released, and the count
    // checked in TearDown depends on that.
    return CreateNotification(Construct<ValueAspect>(v), nullptr, tag);
}

// Runs the event loop until Done holds, at most five seconds.
template <typename F> bool pumpUntil(F done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The condition is asked once more after the loop, so one that came true in the last round
    // counts even if the time is up.
    return done();
}

// For checks that nothing more happens, where there is no condition to wait for. It gives leftover
// wake-ups a chance to run and do harm before the test compares again.
void pumpBriefly() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Two observables share one engine and one sink, so the sink's log shows the order in which the
// engine delivers across both of them.
class Engines : public ::testing::Test {
protected:
    void SetUp() override {
        engine = Construct<CountingEngine>();
        sink = Construct<Sink>();
        a = Construct<TXObservable>(engine, uint8_t(0));
        b = Construct<TXObservable>(engine, uint8_t(0));
        a->AddObserver(ValueAspect::StaticClass(), sink->cb());
        b->AddObserver(ValueAspect::StaticClass(), sink->cb());
        ClearThreadError();
    }
    // The observables go before the engine they are bound to, and the sink goes last because their
    // callbacks point at it. The engine may already be null, when a test has destroyed it itself.
    void TearDown() override {
        a->Free();
        b->Free();
        if (engine)
            engine->Free();
        sink->Free();
        // A test's handler points at an object on that test's stack, so it must not stay
        // installed.
        SetApplicationExceptionHandler({});
        ClearThreadError();
        // Everything that could hold a message is gone by now, so a count above 0 means that an
        // aspect leaked and one below 0 that it was released twice.
        EXPECT_EQ(g_liveAspects, 0);
    }
    CountingEngine* engine = nullptr;
    Sink* sink = nullptr;
    TXObservable* a = nullptr;
    TXObservable* b = nullptr;
};

struct PostCase {
    const char* name;
    int count;
    bool fromBackgroundThread;
};
void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class Posting : public Engines, public ::testing::WithParamInterface<PostCase> {};

} // namespace

TEST_P(Posting, PostedNotificationsArriveOnTheMainThreadInOrderInOneDrain) {
    const PostCase& c = GetParam();
    auto post = [&] {
        // On a background thread this scope gives the thread its own error record, so that an
        // error while posting would not land in the main thread's.
        TXThreadErrorScope errors;
        for (int i = 1; i <= c.count; ++i)
            a->PostNotification(value(i));
    };
    // The thread is joined before any event is processed. All the messages are therefore in the
    // queue when the loop first runs, which is what makes one drain and a fixed order certain.
    if (c.fromBackgroundThread)
        std::thread(post).join();
    else
        post();
    EXPECT_TRUE(sink->log.isEmpty()); // nothing runs before the main thread's loop does
    ASSERT_TRUE(pumpUntil([&] { return sink->log.size() == c.count; }));
    // Runs whatever is still waiting, so that a surplus wake-up would show in the drain count and
    // a message delivered twice in the log.
    pumpBriefly();
    QStringList expected;
    for (int i = 1; i <= c.count; ++i)
        expected << QString::number(i);
    EXPECT_EQ(sink->log, expected);
    for (uint32_t t : sink->threads)
        EXPECT_EQ(t, host::MainThreadId());
    // The wake-ups behind the first were removed unprocessed.
    EXPECT_EQ(engine->drains, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Posting,
                         ::testing::Values(PostCase{"ThreeFromBackgroundThread", 3, true},
                                           PostCase{"ThreeFromMainThread", 3, false},
                                           PostCase{"OneFromBackgroundThread", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct QuitCase {
    const char* name;
    int quitAfter; // the number of posts before the quit request
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}
class QuitWhileWaiting : public Engines, public ::testing::WithParamInterface<QuitCase> {};
} // namespace

TEST_P(QuitWhileWaiting, QuitStillEndsTheEventLoopWithItsExitCode) {
    for (int i = 1; i <= 3; ++i) {
        // The exit is queued because QCoreApplication::exit has no effect before exec has started.
        // At this point i - 1 messages have been posted, so with quitAfter 1 the request falls
        // between messages 1 and 2.
        if (i - 1 == GetParam().quitAfter)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
        a->PostNotification(value(i));
    }
    // Inside the loop i - 1 reaches only 2, so the case with all three posts in front of the quit
    // needs its own step.
    if (GetParam().quitAfter == 3)
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
    // Waiting engine messages must neither swallow the quit nor change its exit code, wherever the
    // quit stands among them.
    EXPECT_EQ(QCoreApplication::exec(), 7);
    // The loop may have ended before the queue was drained. The messages are not lost with it:
    // they arrive, still in order, once events are processed again.
    ASSERT_TRUE(pumpUntil([&] { return sink->log.size() == 3; }));
    EXPECT_EQ(sink->log, (QStringList{"1", "2", "3"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, QuitWhileWaiting,
                         ::testing::Values(QuitCase{"QuitBeforeThePosts", 0},
                                           QuitCase{"QuitAfterTheFirstPost", 1},
                                           QuitCase{"QuitAfterThePosts", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct SendCase {
    const char* name;
    int postedBefore;
    bool postedFromBackgroundThread;
};
void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}
class SendAfterPosts : public Engines, public ::testing::WithParamInterface<SendCase> {};
} // namespace

TEST_P(SendAfterPosts, SendRunsTheOlderPostedMessagesFirstThenItsOwnBeforeReturning) {
    const SendCase& c = GetParam();
    auto post = [&] {
        TXThreadErrorScope errors;
        // The older messages go through b and the later send through a. The order is thus kept by
        // the engine's queue for all its observables, not by each observable for itself.
        for (int i = 1; i <= c.postedBefore; ++i)
            b->PostNotification(value(i, QStringLiteral("p")));
    };
    if (c.postedFromBackgroundThread)
        std::thread(post).join();
    else
        post();
    a->SendNotification(value(0, QStringLiteral("s")));
    QStringList expected;
    for (int i = 1; i <= c.postedBefore; ++i)
        expected << QStringLiteral("p%1").arg(i);
    expected << QStringLiteral("s0");
    // No event has been processed since the posts, so everything in the log was delivered inside
    // SendNotification. With two older posts that is p1, p2, s0, also when a thread posted them.
    EXPECT_EQ(sink->log, expected);
    pumpBriefly(); // the wake-ups find an empty queue
    EXPECT_EQ(sink->log, expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, SendAfterPosts,
                         ::testing::Values(SendCase{"NothingWaiting", 0, false},
                                           SendCase{"TwoPostedHere", 2, false},
                                           SendCase{"TwoPostedByAThread", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engines, UnbindingAnObservableDropsOnlyItsQueuedMessages) {
    a->PostNotification(value(1, QStringLiteral("a")));
    b->PostNotification(value(2, QStringLiteral("b")));
    a->PostNotification(value(3, QStringLiteral("a")));
    b->PostNotification(value(4, QStringLiteral("b")));
    // Taking a off the engine removes its messages 1 and 3 from the queue, which brings the live
    // count from 4 to 2. Messages 2 and 4 of b keep their places and their order.
    a->SetEngine(nullptr);
    EXPECT_EQ(g_liveAspects, 2); // released at once
    ASSERT_TRUE(pumpUntil([&] { return sink->log.size() == 2; }));
    pumpBriefly();
    EXPECT_EQ(sink->log, (QStringList{"b2", "b4"}));
    // Without an engine there is no queue, so the post calls the observer directly and the log can
    // be checked without running the loop.
    a->PostNotification(value(5, QStringLiteral("a"))); // no engine now: at once
    EXPECT_EQ(sink->log.last(), QStringLiteral("a5"));
}

TEST_F(Engines, DestroyingAnEngineReleasesItsQueueWithoutDispatching) {
    // Here the engine itself is the observable, so its messages wait in its own queue.
    engine->AddObserver(ValueAspect::StaticClass(), sink->cb());
    engine->PostNotification(value(1));
    engine->PostNotification(value(2));
    // The observables must let go of the engine before it is destroyed, since TearDown still frees
    // them. The two messages are the engine's own and stay queued, as the count of 2 shows.
    a->SetEngine(nullptr);
    b->SetEngine(nullptr);
    EXPECT_EQ(g_liveAspects, 2);
    engine->Free();
    // Keeps TearDown from freeing the engine a second time.
    engine = nullptr;
    EXPECT_EQ(g_liveAspects, 0);
    pumpBriefly(); // the window went with its waiting wake-ups
    EXPECT_TRUE(sink->log.isEmpty());
}

TEST_F(Engines, ExceptionInAPostedMessageIsReportedAndTheRestStillRun) {
    struct Catcher {
        QStringList seen;
        void Report(const std::exception_ptr& e) {
            try {
                // The handler gets only a pointer to the exception, and rethrowing it is the way
                // to reach its type and message.
                std::rethrow_exception(e);
            } catch (const host::Exception& x) {
                seen << x.Message();
            }
        }
    } catcher;
    SetApplicationExceptionHandler(TXExceptionHandler(&catcher, &Catcher::Report));
    // Only the first message fails, so the other two show whether the queue survives an exception
    // in front of them.
    sink->action = [](int v) {
        if (v == 1)
            throw EXError(44);
    };
    for (int i = 1; i <= 3; ++i)
        a->PostNotification(value(i));
    ASSERT_TRUE(pumpUntil([&] { return sink->log.size() == 3; }));
    EXPECT_EQ(sink->log, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(catcher.seen, QStringList{QStringLiteral("44")});
    EXPECT_EQ(GetThreadErrorCode(), 44);
    // The first drain ended at message 1, and the second delivered 2 and 3. Without the new
    // wake-up those two would have stayed in the queue until something else was posted.
    EXPECT_EQ(engine->drains, 2); // the failed drain woke the engine again
}

namespace {

// Counts its runs through a pointer to the test's own variable, so the result can still be read
// after the command has been released.
class ProbeCommand : public TXCommand {
    X_OBJECT(ProbeCommand, TXCommand)
public:
    ProbeCommand(bool allowed, int* runs) : TXCommand(1), allowed_(allowed), runs_(runs) {}
    bool CanExecute() override { return allowed_; }
    void Execute() override { ++*runs_; }

private:
    bool allowed_;
    int* runs_;
};
X_DEFINE_CLASS(ProbeCommand)

class NamedGear : public TXGear {
    X_OBJECT(NamedGear, TXGear)
public:
    explicit NamedGear(const QString& name) { SetName(name); }
    int starts = 0;
    void Start() override { ++starts; }
};
X_DEFINE_CLASS(NamedGear)

enum class Route { Execute, Send, Post };
struct CommandCase {
    const char* name;
    bool canExecute;
    Route route;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}
class Commands : public Engines, public ::testing::WithParamInterface<CommandCase> {};

} // namespace

TEST_P(Commands, CommandRunsOnlyWhenItCanExecute) {
    const CommandCase& c = GetParam();
    auto* gear = Construct<NamedGear>(QStringLiteral("Data"));
    // The gear needs the engine for the posted route, where the command waits in the engine's
    // queue until the loop runs.
    gear->SetEngine(engine);
    int runs = 0;
    Ref<IXCommand> command(Construct<ProbeCommand>(c.canExecute, &runs));
    switch (c.route) {
    case Route::Execute:
        gear->ExecuteCommand(command);
        break;
    case Route::Send:
        gear->SendCommand(command);
        break;
    case Route::Post:
        gear->PostCommand(command);
        // Waits for the empty queue and not for a run, because a refused command never changes the
        // run count and would use up the full five seconds.
        pumpUntil([&] { return engine->Queue().Count() == 0; });
        break;
    }
    EXPECT_EQ(runs, c.canExecute ? 1 : 0);
    gear->Free();
}

INSTANTIATE_TEST_SUITE_P(Engines, Commands,
                         ::testing::Values(CommandCase{"ExecuteAllowed", true, Route::Execute},
                                           CommandCase{"ExecuteRefused", false, Route::Execute},
                                           CommandCase{"SendAllowed", true, Route::Send},
                                           CommandCase{"SendRefused", false, Route::Send},
                                           CommandCase{"PostAllowed", true, Route::Post},
                                           CommandCase{"PostRefused", false, Route::Post}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engines, FindGearComparesNamesExactlyAndStartReachesEveryGear) {
    auto* data = Construct<NamedGear>(QStringLiteral("Data"));
    auto* view = Construct<NamedGear>(QStringLiteral("View"));
    engine->GetGears().Add(data);
    engine->GetGears().Add(view);
    // FindGear hands back an interface pointer, so the object is converted to the same interface
    // before the addresses are compared.
    EXPECT_EQ(engine->FindGear(QStringLiteral("Data")).get(), static_cast<IXGear*>(data));
    EXPECT_FALSE(engine->FindGear(QStringLiteral("data")));
    EXPECT_FALSE(engine->FindGear(QStringLiteral("Dat")));
    engine->Start();
    EXPECT_EQ(data->starts + view->starts, 2);
    // The gear list does not free its gears, so the test does. The list is emptied first, or the
    // engine would be left with pointers to destroyed gears.
    engine->GetGears().Clear();
    data->Free();
    view->Free();
}

TEST_F(Engines, MessageForATargetThatCannotTakeItIsDropped) {
    int runs = 0;
    // The sink is a plain object that handles neither commands nor notifications sent to it as a
    // target. Both messages must vanish without a run, a log entry or an exception, although this
    // command would be allowed to execute.
    engine->SendMessage(sink, Ref<IXMessage>(Construct<ProbeCommand>(true, &runs)));
    engine->SendMessage(sink, value(1));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(sink->log.isEmpty());
}
