// The progress arithmetic: nested sections, steps, the forward-only absolute position,
// rounding halves to even, large section sizes, and the progress tree of a progress gear.
#include "core/workers/progress_tree.h"
#include "core/workers/worker_progress.h"

#include <functional>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Records what an observable announces.
class Announcements : public TXObject {
    X_OBJECT(Announcements, TXObject)
public:
    // Absolute positions run from 0 to 1000, so 75 percent arrives as 750.
    QList<int32_t> positions;
    QStringList other;
    // Sorts each notification by its aspect class; one that fits none of the three is ignored.
    void Receive(IXNotification* n) {
        if (auto* p = AspectOf<TXProgressChangedAspect>(n))
            positions << p->Position;
        else if (auto* s = AspectOf<TXProgressSectionChangedAspect>(n))
            other << QStringLiteral("section ") + s->Section;
        else if (auto* st = AspectOf<TXProgressStyleChangedAspect>(n))
            other << QStringLiteral("style %1").arg(st->Style);
    }
    TXNotifyEvent cb() { return TXNotifyEvent(this, &Announcements::Receive); }
};
X_DEFINE_CLASS(Announcements)

class WorkerProgress : public ::testing::Test {
protected:
    void SetUp() override {
        // Held by a counted reference, so TearDown has no Free for it, unlike the recorder.
        progress = Construct<TXWorkerProgress>(nullptr, uint8_t(1));
        seen = Construct<Announcements>();
        progress->AddObserverForAll(seen->cb());
    }
    void TearDown() override { seen->Free(); }
    Ref<TXWorkerProgress> progress;
    Announcements* seen = nullptr;
};

using Script = std::function<void(IXProgress&)>;
struct ScriptCase {
    const char* name;
    Script script;
    // The complete list in order. Calls that announce nothing leave no entry, so it can be shorter
    // than the number of calls in the script.
    QList<int32_t> announced;
};
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}
class ProgressScripts : public WorkerProgress, public ::testing::WithParamInterface<ScriptCase> {};

} // namespace

TEST_P(ProgressScripts, AnnouncesExactlyTheseAbsolutePositions) {
    GetParam().script(*progress);
    EXPECT_EQ(seen->positions, GetParam().announced);
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressScripts,
                         ::testing::Values(ScriptCase{"WorkedExample",
                                                      [](IXProgress& p) {
                                                          p.SetMax(4);
                                                          p.BeginSection(50);
                                                          // The maximum now belongs to the open section, which
                                                          // covers 0 to 500, so one step is worth 500 / 10 =
                                                          // 50.
                                                          p.SetMax(10);
                                                          p.Step();
                                                          p.Step();
                                                          p.Step();
                                                          // Ending a section jumps to its end at 500, although
                                                          // only three of its ten steps were made.
                                                          p.EndSection();
                                                          p.SetPercent(75);
                                                      },
                                                      {50, 100, 150, 500, 750}},
                                           ScriptCase{"OnlyForwardUntilReset",
                                                      [](IXProgress& p) {
                                                          p.SetPerMille(250);
                                                          // 200 lies behind 250 and is not announced. After
                                                          // Reset, which itself announces nothing, the same
                                                          // call counts as progress again.
                                                          p.SetPercent(20);
                                                          p.Reset();
                                                          p.SetPercent(20);
                                                      },
                                                      {250, 200}},
                                           ScriptCase{"AddMaxPositionsOnTheOldScale",
                                                      [](IXProgress& p) {
                                                          p.SetMax(10);
                                                          p.StepBy(5);
                                                          // The position is scaled up with the maximum, 5 * 12
                                                          // / 10 = 6, and announced against the old maximum of
                                                          // 10 as 600. Against the new maximum of 12 it would
                                                          // be 500 again and stay silent.
                                                          p.AddMax(2);
                                                      },
                                                      {500, 600}},
                                           ScriptCase{"StepEndsWhereTheParentsNextPositionLands",
                                                      [](IXProgress& p) {
                                                          p.SetMax(10);
                                                          p.StepBy(5);
                                                          // The section covers the parent's step from 5 to 6,
                                                          // or 500 to 600. Ending it leaves the parent at 6,
                                                          // so the Step after it lands on 700 and does not
                                                          // repeat 600.
                                                          p.BeginStep();
                                                          p.SetPercent(50);
                                                          p.EndSection();
                                                          p.Step();
                                                      },
                                                      {500, 550, 600, 700}},
                                           ScriptCase{"HalvesRoundToEven",
                                                      [](IXProgress& p) {
                                                          // One step is 1000 / 400 = 2.5. Rounding halves up
                                                          // would give 3 for the first step, but the even
                                                          // neighbour is 2; 7.5 goes to 8 for the same reason.
                                                          p.SetMax(400);
                                                          p.Step(); // 2.5
                                                          p.Step(); // 5
                                                          p.Step(); // 7.5
                                                      },
                                                      {2, 5, 8}},
                                           ScriptCase{"EndingTheRootReachesTheEnd",
                                                      [](IXProgress& p) {
                                                          p.SetPercent(10);
                                                          // The first call ends the root and jumps from 100 to
                                                          // 1000. The second has nothing left to move and
                                                          // stays silent.
                                                          p.EndSection();
                                                          p.EndSection();
                                                      },
                                                      {100, 1000}},
                                           ScriptCase{
                                               "StepBackBelowTheStartGoesToTheStartNotTheEnd",
                                               [](IXProgress& p) {
                                                   p.SetMax(10);
                                                   p.StepBy(2);
                                                   // 2 - 5 is below the start. In an unsigned position
                                                   // it would wrap to a huge value and look like the
                                                   // end, so it is held at 0. Unlike the smaller
                                                   // percentage above, a negative step is announced
                                                   // although it goes back.
                                                   p.StepBy(-5);
                                                   p.Step();
                                               },
                                               {200, 0, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerProgress, SectionsArePlacedOnTheParentsScale) {
    progress->SetMax(10);
    progress->StepBy(5);
    progress->BeginStep(QStringLiteral("one"));
    // The section is examined before EndSection closes it; the pointer is not used after that.
    const TXProgressSection* step = progress->Current();
    EXPECT_EQ(step->Offset, 500);
    EXPECT_EQ(step->Span, 100);
    // Offset and Span are on the absolute scale of 1000, while EndPos is on the parent's own
    // scale, where the step from 5 ends at 6.
    EXPECT_EQ(step->EndPos, 6u);
    EXPECT_EQ(step->Caption, QStringLiteral("one"));
    progress->EndSection();
    EXPECT_EQ(progress->GetPosition(), 600);
    progress->AddMax(2);
    // The result is 7.2, so the position is rounded to a whole step and no longer stands at
    // exactly the old share of the maximum.
    EXPECT_EQ(progress->Root()->Position, 7u); // round(6 * 12 / 10)
    EXPECT_EQ(progress->Root()->Max, 12u);
}

TEST_F(WorkerProgress, TenMillionStepsOnlyMoveForwardAndEndAtTheTop) {
    // Large enough that position times 1000 reaches 10,000,000,000, which no longer fits in 32
    // bits.
    const uint32_t steps = 10'000'000;
    progress->SetMax(steps);
    for (uint32_t i = 0; i < steps; ++i)
        progress->Step();
    ASSERT_FALSE(seen->positions.isEmpty());
    for (qsizetype i = 1; i < seen->positions.size(); ++i)
        ASSERT_GT(seen->positions[i], seen->positions[i - 1]);
    // 10,000 steps share each absolute value, and only a change is announced. That leaves 1 to
    // 1000 once each; the starting 0 is not among them.
    EXPECT_EQ(seen->positions.size(), 1000);
    EXPECT_EQ(seen->positions.last(), 1000);
}

TEST(Progress, EmptyProgressReportsNothing) {
    IXProgress* empty = SharedEmptyProgress();
    // All callers get the same object, so it has to ignore what it is told; otherwise one caller's
    // position would show up at another.
    EXPECT_EQ(empty, SharedEmptyProgress());
    empty->SetPercent(50);
    empty->EndSection();
    EXPECT_EQ(empty->GetPosition(), 0);
}

namespace {

class ProgressTree : public ::testing::Test {
protected:
    void SetUp() override {
        gear = Construct<TXProgressGear>(nullptr);
        seen = Construct<Announcements>();
        // The recorder listens to the gear, not to the manager or a section, so it sees only what
        // travels all the way up the tree.
        gear->AddObserverForAll(seen->cb());
    }
    void TearDown() override {
        // The gear goes first because its subscription points into the recorder.
        gear->Free();
        seen->Free();
    }
    TXProgressGear* gear = nullptr;
    Announcements* seen = nullptr;
};

} // namespace

TEST_F(ProgressTree, AnEndedChildIsDroppedAndNotEndedAgainByTheNextSection) {
    TXProgress* root = gear->Manager()->Start(QStringLiteral("Reading"));
    root->BeginSection(50)->EndSection();
    EXPECT_EQ(root->Child, nullptr);
    EXPECT_EQ(root->Position, 500u);
    // Moves past the ended section's end at 500. If the root still held that child, the next
    // BeginSection would end it once more and pull the position back to 500.
    root->SetPosition(700);
    TXProgress* next = root->BeginSection(10);
    EXPECT_EQ(root->Position, 700u);
    EXPECT_EQ(next->Offset, 700);
    EXPECT_EQ(gear->Manager()->Current(), next);
}

TEST_F(ProgressTree, StartAnnouncesCaptionAndStyleThenSectionsReachTheGear) {
    TXProgressManager* m = gear->Manager();
    TXProgress* root = m->Start(QStringLiteral("Reading"));
    EXPECT_TRUE(m->Running());
    EXPECT_EQ(seen->other, (QStringList{"section Reading", "style 0"}));
    TXProgress* child = root->BeginSection(200); // taken as 72 %
    // 72 percent of the root's 1000. Halfway through this child is therefore 360.
    EXPECT_EQ(child->Span, 720);
    EXPECT_EQ(child->EndPos, 720u);
    child->SetPercent(50);
    // Ending the open child announces its end at 720, and the new section starts exactly there.
    TXProgress* next = root->BeginSection(10); // ends the open child first
    EXPECT_EQ(next->Offset, 720);
    EXPECT_EQ(m->Current(), next);
    // Ends the open section along with the root. Only 1000 is announced, not the 820 where that
    // section would have ended.
    root->EndSection();
    EXPECT_EQ(seen->positions, (QList<int32_t>{360, 720, 1000}));
    EXPECT_EQ(m->Current(), nullptr);

    m->Finish();
    EXPECT_FALSE(m->Running());
    // Emptied so that the next comparison sees only what the second Start announces.
    seen->other.clear();
    m->Start(QStringLiteral("Reading")); // same caption: announced again; position kept
    EXPECT_EQ(seen->other, (QStringList{"section Reading", "style 0"}));
    // Start does not go back to 0: the manager still stands at 1000, and no fourth position is
    // announced.
    EXPECT_EQ(seen->positions.size(), 3);
    EXPECT_EQ(m->GetPosition(), 1000);
}
