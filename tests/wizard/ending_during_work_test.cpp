// The program ended while a scan or a restore runs, in each way it can end: Stop in the
// window's close question, the system's request to end (SIGTERM) and the application's own
// quit. The main loop is not run again after that, as in the program once its loop has
// returned: the teardown alone stops the work, no work thread is left once the engine is
// gone, and the work ends as stopped, never as done. Work asked for once the program is
// ending stops before it starts, and no page says it was done.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/wizard/wiz_top_panel.h"
#include "core/app/core_app.h"
#include "host/termination_signals.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/work/worker_gear.h"
#include "tests/support/event_loop.h"
#include "tests/wizard/road_rig.h"
#include "wizard/flow/flow_texts.h"
#include "wizard/pages/action_frame.h"
#include "wizard/program/program_startup.h"
#include "wizard/window/kvt_frm.h"

#include <QDir>
#include <QFileInfo>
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

XCore::IXWorker* Worker(FlowRig& rig) {
    return dynamic_cast<TXQVWorkerGear*>(rig.Engine()->WorkerGear())->Worker();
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
    XCore::Ref<XCore::IXWorker> worker;
    {
        FlowRig rig({nullptr, true, true});
        worker = XCore::Ref<XCore::IXWorker>(Worker(rig));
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
    EXPECT_TRUE(worker->GetTerminated());
    EXPECT_EQ(worker->GetErrorData().Code, XCore::xecTerminated);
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

enum class Work { Scan, Restore, ImageCopy };

struct LateWorkCase {
    const char* name;
    Work work;
};
void PrintTo(const LateWorkCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkAfterTheEnd : public RoadTest, public testing::WithParamInterface<LateWorkCase> {};

// The program has been told to end (the user left the found files, the system asked) and a
// page still asks for work: the work stops before its first step and ends as stopped. A
// restore writes nothing and the finish page does not say the files were restored; a copy
// leaves nothing under the image's name and its page says it stopped; the end of a scan is
// not told to the windows that are going.
TEST_P(WorkAfterTheEnd, StopsAsStoppedAndIsNeverToldAsDone) {
    ASSERT_TRUE(InsertLostCard(16));
    FlowRig rig({nullptr, true, true});
    Start(rig);
    const QString folder = out_.filePath("restored");
    switch (GetParam().work) {
    case Work::Scan:
        rig.Window()->NextBtn()->click();
        ChooseCard();
        XLoom::TerminateApp();
        rig.Window()->NextBtn()->click();
        ASSERT_TRUE(NoThreadLeft(rig));
        PumpUntil([] { return false; }, 200);
        EXPECT_EQ(rig.Page(), wpScanning);
        EXPECT_EQ(rig.NoFilesShown, 0);
        break;
    case Work::Restore:
        ASSERT_NO_FATAL_FAILURE(ScanTheCard(rig));
        XLoom::TerminateApp();
        Restore(rig, folder);
        EXPECT_EQ(rig.Data()->RestoreError.Code, XCore::xecTerminated);
        EXPECT_TRUE(
            rig.Window()->TopPanel()->PageCaption().startsWith(Text(ftRestoreFailedHeader)));
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
        break;
    case Work::ImageCopy: {
        ChooseAction(rig, &TXQVActionFrm::CreateDiskImageBtn);
        rig.ChosenFile = out_.filePath("card.img");
        rig.Window()->NextBtn()->click();
        ChooseCard();
        XLoom::TerminateApp();
        rig.Window()->NextBtn()->click();
        ASSERT_TRUE(WorkEnds(rig, wpImageFile));
        EXPECT_EQ(rig.Page(), wpImageFileFinish);
        EXPECT_EQ(rig.Data()->ImageFileError.Code, XCore::xecTerminated);
        EXPECT_TRUE(rig.Window()->TopPanel()->PageCaption().startsWith(Text(ftImageStoppedHeader)));
        EXPECT_FALSE(QFileInfo::exists(rig.ChosenFile));
        break;
    }
    }
    EXPECT_TRUE(Worker(rig)->GetTerminated());
    EXPECT_EQ(Worker(rig)->GetErrorData().Code, XCore::xecTerminated);
    EXPECT_EQ(Medium().Data, cardBytes_);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkAfterTheEnd,
                         testing::Values(LateWorkCase{"Scan", Work::Scan},
                                         LateWorkCase{"Restore", Work::Restore},
                                         LateWorkCase{"ImageCopy", Work::ImageCopy}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
