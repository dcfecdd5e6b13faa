// The program ended while a scan or a restore runs, in each way it can end: Stop in the
// window's close question, the system's request to end (SIGTERM) and the application's own
// quit. The main loop is not run again after that, as in the program once its loop has
// returned: the teardown alone stops the work, and no work thread is left once the engine
// is gone.
#include "appframe/controls/buttons.h"
#include "core/app/core_app.h"
#include "host/termination_signals.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/work/worker_gear.h"
#include "tests/support/event_loop.h"
#include "tests/wizard/road_rig.h"
#include "wizard/program/program_startup.h"
#include "wizard/window/kvt_frm.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace XQV;
using testing_support::PumpUntil;

namespace {

enum class Ending { StopAnswered, TerminationSignal, ApplicationQuit };

struct EndingCase {
    const char* name;
    bool restoring; // the restore runs, else the scan
    Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingDuringWork : public RoadTest, public testing::WithParamInterface<EndingCase> {
protected:
    // Ends the program as the case says, while its work is held at a read.
    void End(FlowRig& rig) {
        switch (GetParam().ending) {
        case Ending::StopAnswered:
            rig.Answers = {6};
            rig.Window()->close();
            ASSERT_FALSE(rig.Window()->isVisible());
            break;
        case Ending::TerminationSignal: {
            host::TerminationSignals requests(&EndProgram);
            ASSERT_EQ(::raise(SIGTERM), 0);
            ASSERT_TRUE(PumpUntil([] { return XCore::IsAppTerminated(); }, 10000));
            break;
        }
        case Ending::ApplicationQuit:
            rig.Engine()->EndApplication();
            ASSERT_TRUE(XCore::IsAppTerminated());
            break;
        }
    }
};

TEST_P(EndingDuringWork, LeavesNoWorkThread) {
    ASSERT_TRUE(InsertLostCard(16));
    ReadGate gate;
    gate.Attach(Medium());
    {
        FlowRig rig({nullptr, true, true});
        Start(rig);
        rig.Window()->NextBtn()->click();
        ChooseCard();
        if (GetParam().restoring) {
            rig.Window()->NextBtn()->click();
            ASSERT_TRUE(WorkEnds(rig, wpScanning));
            ASSERT_EQ(rig.Page(), wpImages);
            rig.ChosenFolder = out_.filePath("restored");
            gate.HoldFrom(0);
            rig.Window()->NextBtn()->click();
            ASSERT_EQ(rig.Page(), wpRestoring);
        } else {
            gate.HoldFrom(0);
            rig.Window()->NextBtn()->click();
            ASSERT_EQ(rig.Page(), wpScanning);
        }
        ASSERT_TRUE(gate.Reached());
        ASSERT_EQ(TXQVWorkerGear::LiveThreads(), 1);
        End(rig);
        gate.Release();
        // The loop has ended: the engine goes with the program, its work still running or
        // its end still on the way to the loop.
    }
    EXPECT_EQ(TXQVWorkerGear::LiveThreads(), 0);
    // Whatever the work had posted goes with it, harmlessly.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(TXQVWorkerGear::LiveThreads(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndingDuringWork,
    testing::Values(EndingCase{"ScanStopAnswered", false, Ending::StopAnswered},
                    EndingCase{"ScanTerminationSignal", false, Ending::TerminationSignal},
                    EndingCase{"ScanApplicationQuit", false, Ending::ApplicationQuit},
                    EndingCase{"RestoreStopAnswered", true, Ending::StopAnswered},
                    EndingCase{"RestoreTerminationSignal", true, Ending::TerminationSignal},
                    EndingCase{"RestoreApplicationQuit", true, Ending::ApplicationQuit}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
