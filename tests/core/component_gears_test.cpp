// Component gears: hot keys dispatched by an engine box, windows handed on by gear boxes,
// Prepare over every gear, handles released once, and delayed commands that run after the
// posting code and never reach a gear that is gone.
#include "core/components/gear_box.h"
#include "core/components/start_timers.h"
#include "host/owned.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <gtest/gtest.h>

using namespace XCore;
using namespace XCore::XEngine;
using host::Construct;

namespace {

// What the probe gears report. It lives outside them because some entries, such as released
// handles, are made while a gear is being freed; it has to outlive every gear that points to it.
struct GearLog {
    QStringList lines;
    int released = 0;
    int prepared = 0;
};

// A gear that records the calls it gets and answers as the test tells it to, through hotKeys and
// prepareResult.
class ProbeGear : public TXGear {
    X_OBJECT(ProbeGear, TXGear)
public:
    ProbeGear(host::Component* owner, GearLog* log) : TXGear(owner), log_(log) {}
    QHash<int32_t, int32_t> hotKeys;
    bool prepareResult = true;

    // A key that is not in the table gives command 0, which means that the gear does not claim it.
    int32_t HotKeyCommand(int32_t id) override { return hotKeys.value(id, 0); }
    bool Prepare() override {
        ++log_->prepared;
        return prepareResult;
    }
    void ReleaseHandle() override { ++log_->released; }
    void DoIntCommand(host::Object* sender, int32_t /*monitor*/, TXHitType /*hit*/,
                      const QString& /*hitName*/, int32_t command,
                      const QString& /*args*/) override {
        // Notes only the command and whether a sender came along; the other arguments are checked
        // through the event, by Receiver.
        log_->lines << QStringLiteral("do %1 %2").arg(command).arg(sender ? "sender" : "nil");
    }

private:
    GearLog* log_;
};
X_DEFINE_CLASS(ProbeGear)

// Receives the box's commands (the box's OnIntCommand).
struct CommandSink {
    // Each line starts with the hit name and the command. Marks are added only for what should not
    // be there, so a plain "First:5" also proves that there was no sender, a custom hit, monitor 0
    // and no arguments.
    QStringList lines;
    void Command(host::Object* sender, int32_t monitor, TXHitType hit, const QString& hitName,
                 int32_t command, const QString& args) {
        lines << QStringLiteral("%1:%2%3%4%5")
                     .arg(hitName)
                     .arg(command)
                     .arg(sender ? " sender" : "")
                     .arg(hit == xhtCustom ? "" : " wrong-hit")
                     .arg(args.isEmpty() && monitor == 0 ? "" : " extra");
    }
    // The event points to this object, so the sink has to outlive the box; the test declares it
    // first.
    TXIntCommandEvent Event() { return TXIntCommandEvent(this, &CommandSink::Command); }
};

// The timers the application still owns (each frees itself once it has fired).
int pendingTimers() {
    // Counts by type among the application's components. Timers from elsewhere may be among them,
    // so tests compare with a count taken at their start and not with zero.
    int n = 0;
    host::Application* app = host::Application::Instance();
    for (int i = 0; i < app->ComponentCount(); ++i)
        n += dynamic_cast<TXStartTimer*>(app->Components(i)) != nullptr;
    return n;
}

// The gears of a box in the order they are added, each with its name and its table from key to
// command, then the key pressed and the lines expected.
struct HotKeyCase {
    const char* name;
    QList<QPair<QString, QHash<int32_t, int32_t>>> gears;
    int32_t key;
    QStringList expected;
};
void PrintTo(const HotKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class HotKeys : public ::testing::TestWithParam<HotKeyCase> {};

// Every gear that claims the key gets its command run, in box order: with 5 and 7 for key 9 both
// lines appear, so the first claim does not end the search. The gear's name arrives as the hit
// name.
TEST_P(HotKeys, RunTheBoxCommandOnceForEveryClaimingGearInOrder) {
    GearLog log;
    CommandSink sink;
    host::Owned<TXEngineBox> box(Construct<TXEngineBox>(nullptr));
    box->OnIntCommand = sink.Event();
    for (const auto& [name, keys] : GetParam().gears) {
        // Created without an owner and not freed here: the box takes care of the gears added to
        // it.
        auto* gear = Construct<ProbeGear>(nullptr, &log);
        gear->SetName(name);
        gear->hotKeys = keys;
        box->Gears().Add(gear);
    }
    box->HandleHotKey(GetParam().key);
    EXPECT_EQ(sink.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EngineBox, HotKeys,
    ::testing::Values(HotKeyCase{"two_gears_claim_one_key",
                                 {{"First", {{9, 5}}}, {"Second", {{9, 7}}}},
                                 9,
                                 {"First:5", "Second:7"}},
                      HotKeyCase{"only_the_second_claims",
                                 {{"First", {{1, 3}}}, {"Second", {{9, 4}}}},
                                 9,
                                 {"Second:4"}},
                      HotKeyCase{"a_gear_between_with_another_key",
                                 {{"A", {{9, 5}}}, {"B", {{2, 6}}}, {"C", {{9, 8}}}},
                                 9,
                                 {"A:5", "C:8"}},
                      HotKeyCase{"nobody_claims", {{"First", {{1, 3}}}}, 9, {}},
                      HotKeyCase{"an_empty_box", {}, 9, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tells apart who uses the window of the box around it. A plain gear takes it over, while a
// message gear and an engine box stay with their own, and a gear inside the engine box gets the
// engine box's window, not the outer one.
TEST(GearBoxes, HandOnTheirWindowWhileMessageGearsAndEngineBoxesKeepTheirOwn) {
    GearLog log;
    host::Owned<TXGearBox> box(Construct<TXGearBox>(nullptr));
    auto* plain = Construct<ProbeGear>(nullptr, &log);
    auto* messageGear = Construct<TXMessageGear>(nullptr);
    auto* engineBox = Construct<TXEngineBox>(nullptr);
    auto* inner = Construct<ProbeGear>(nullptr, &log);
    engineBox->Gears().Add(inner);
    box->Gears().Add(plain);
    box->Gears().Add(messageGear);
    box->Gears().Add(engineBox);

    // A window without a handler is enough, as only its address is compared and no message is
    // sent.
    host::MessageWindow window{host::MessageWindow::WindowMethod()};
    box->SetHandle(&window);
    EXPECT_EQ(box->Handle(), &window);
    EXPECT_EQ(plain->Handle(), &window);
    EXPECT_EQ(messageGear->Handle(), messageGear->OwnWindow());
    EXPECT_EQ(engineBox->Handle(), engineBox->OwnWindow());
    EXPECT_EQ(inner->Handle(), engineBox->OwnWindow());
    EXPECT_NE(messageGear->OwnWindow(), nullptr);
    EXPECT_NE(engineBox->OwnWindow(), messageGear->OwnWindow());
}

TEST(GearBoxes, PrepareAsksEveryGearAndAndsTheAnswers) {
    GearLog log;
    host::Owned<TXEngineBox> box(Construct<TXEngineBox>(nullptr));
    // The refusal comes in the middle, so the count of 3 shows that the gear after it was asked as
    // well. Stopping at the first false would leave 2.
    for (bool answer : {true, false, true}) {
        auto* gear = Construct<ProbeGear>(nullptr, &log);
        gear->prepareResult = answer;
        box->Gears().Add(gear);
    }
    EXPECT_FALSE(box->Prepare());
    EXPECT_EQ(log.prepared, 3);
    // The engine box has taken its own window and passed it on.
    EXPECT_EQ(box->Handle(), box->OwnWindow());
    EXPECT_EQ(box->Gears().Items(0)->Handle(), box->OwnWindow());

    // With the one refusal taken back the whole box agrees. The second round asks all three gears
    // again, which brings the count to 6.
    static_cast<ProbeGear*>(box->Gears().Items(1))->prepareResult = true;
    EXPECT_TRUE(box->Prepare());
    EXPECT_EQ(log.prepared, 6);
}

// A gear that was never in a box had no handle, so freeing it releases nothing. Two gears in a
// prepared box give exactly 2, one release each.
TEST(GearBoxes, AHandleIsReleasedOnceByGearsThatHadOneAndNeverWithoutABox) {
    GearLog alone;
    Construct<ProbeGear>(nullptr, &alone)->Free();
    EXPECT_EQ(alone.released, 0);

    GearLog boxed;
    // Held by a plain pointer because the box has to be freed before the count is checked.
    auto* box = Construct<TXEngineBox>(nullptr);
    box->Gears().Add(Construct<ProbeGear>(nullptr, &boxed));
    box->Gears().Add(Construct<ProbeGear>(nullptr, &boxed));
    // Prepare gives the gears their handle; without it there would be nothing for them to release.
    box->Prepare();
    box->Free();
    EXPECT_EQ(boxed.released, 2);
}

// The gear has two that would free it: the form as its owner and the box. Freeing the form must
// also take the gear out of the box, or the box would free it a second time at the end of the
// test.
TEST(GearBoxes, AGearFreedByItsOwnerLeavesTheBoxThatWouldFreeItToo) {
    GearLog log;
    host::Owned<TXComponent> form(Construct<TXComponent>(nullptr));
    host::Owned<TXGearBox> box(Construct<TXGearBox>(nullptr));
    auto* gear = Construct<ProbeGear>(form.get(), &log);
    box->Gears().Add(gear);
    form.reset();
    EXPECT_EQ(box->Gears().Count(), 0);
}

// Takes the event of a gear and notes when it came, measured on a clock that the test has to start
// before it posts.
class Receiver {
public:
    QStringList* lines;
    QElapsedTimer* clock;
    qint64 at = -1;
    void Event(host::Object* sender, int32_t monitor, TXHitType /*hit*/, const QString& hitName,
               int32_t command, const QString& args) {
        at = clock->elapsed();
        *lines << QStringLiteral("event %1 %2 %3 %4 %5")
                      .arg(command)
                      .arg(sender ? "sender" : "nil")
                      .arg(monitor)
                      .arg(hitName, args);
    }
};

class DelayedCommands : public ::testing::Test {
protected:
    // Taken anew for each test, before anything is posted, so that the tests count only their own
    // timers.
    const int timersBefore = pendingTimers();
    GearLog log;
    QStringList events;
    QElapsedTimer clock;
    // Holds pointers to the two members above, which are therefore declared before it.
    Receiver receiver{&events, &clock};
};

TEST_F(DelayedCommands, RunAfterThePostingCodeTheGearFirstThenItsEvent) {
    host::Owned<ProbeGear> gear(Construct<ProbeGear>(nullptr, &log));
    gear->OnIntCommand = TXIntCommandEvent(&receiver, &Receiver::Event);

    // Started before the command is posted, so the time measured cannot come out shorter than the
    // real delay.
    clock.start();
    host::Owned<TXComponent> sender(Construct<TXComponent>(nullptr));
    PostGearIntCommand(gear.get(), sender.get(), 3, xhtWeb, "Button", 104, "x");
    // Nothing may have run inside PostGearIntCommand itself; both calls wait until events are
    // handled.
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !events.isEmpty(); }));
    // A live sender was posted, but both the gear and its event see none. The monitor, the hit
    // name and the arguments arrive as they were given.
    EXPECT_EQ(log.lines, QStringList{"do 104 nil"});
    EXPECT_EQ(events, QStringList{"event 104 nil 3 Button x"});
    // Precise one-shot timers never fire early.
    EXPECT_GE(receiver.at, 50);
    // Waits until the timers are gone as well, then checks that the gear was not called a second
    // time.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return pendingTimers() == timersBefore; }));
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(DelayedCommands, WithoutAnEventOnlyTheGearRuns) {
    host::Owned<ProbeGear> gear(Construct<ProbeGear>(nullptr, &log));
    PostGearIntCommand(gear.get(), nullptr, 0, xhtCustom, QString(), 7, QString());
    // Only the gear's own call is scheduled here, so there is one timer. With an event set there
    // are two, as the next test counts.
    EXPECT_EQ(pendingTimers(), timersBefore + 1);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return pendingTimers() == timersBefore; }));
    EXPECT_EQ(log.lines, QStringList{"do 7 nil"});
}

TEST_F(DelayedCommands, AGearFreedBeforeItsTimersFireGetsNoCall) {
    auto* gear = Construct<ProbeGear>(nullptr, &log);
    gear->OnIntCommand = TXIntCommandEvent(&receiver, &Receiver::Event);
    PostGearIntCommand(gear, nullptr, 0, xhtCustom, QString(), 104, QString());
    EXPECT_EQ(pendingTimers(), timersBefore + 2);
    // Freed before any event is handled, so both timers are still waiting and the gear they were
    // meant for is gone.
    gear->Free();
    // Both timers go without firing; past their time nothing has run.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return pendingTimers() == timersBefore; }));
    clock.start();
    // Handles events for more than 80 ms, well past the delay of 50 that the first test expects,
    // so a call that was merely late would still show up in the logs.
    testing_support::PumpUntil([&] { return clock.elapsed() > 80; });
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DelayedCommands, AStartTimerFiresOnceAndFreesItself) {
    // The timer calls into this local object, so the test must not return before the timer is
    // gone; the wait below sees to that.
    struct Counter {
        int fired = 0;
        void Tick(host::Object*) { ++fired; }
    } counter;
    StartTimer(1, host::NotifyEvent(&counter, &Counter::Tick));
    ASSERT_TRUE(testing_support::PumpUntil([&] { return pendingTimers() == timersBefore; }));
    EXPECT_EQ(counter.fired, 1);
}

} // namespace
