#pragma once
// The whole wizard with an engine that records the work asked of it: message boxes, file and
// folder dialogs answered from scripts, the pages shown and the cancels sent counted. By
// default over plain page frames, with the work recorded instead of started, so that the flow
// is tested without the pages' content and without a disk; or with the program's frames, and
// the work run, for a road driven as a user would.
#include "appframe/forms/message_box.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/view/view_hooks.h"
#include "tests/appframe/ui_harness.h"
#include "wizard/flow/page_ids.h"
#include "wizard/view/kvt_engine.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace XQV {
class TXKVTFrm;
class TXKVTWizardPageGear;
class TXKVTWizardPageState;
} // namespace XQV

class FlowEngine;

// A test of the wizard with the program's English texts.
class EnglishWizardTest : public ui_testing::AppUiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static QString Text(uint32_t id);

private:
    std::unique_ptr<ui_testing::FakeLanguage> language_;
};

// What the rig's wizard is made of.
struct FlowParts {
    XQV::IXQVSkin* Skin = nullptr; // the view gear's skin (not owned), none when nullptr
    bool RealPages = false;        // the program's page frames, else plain ones
    bool RunWork = false;          // the engine runs the work it is asked, else only records it
};

// The no-files message of the program is counted (NoFilesShown); the rig is not counted by
// references.
class FlowRig : public XQV::IXQVHook {
public:
    explicit FlowRig(FlowParts parts = {});
    ~FlowRig();
    FlowRig(const FlowRig&) = delete;
    FlowRig& operator=(const FlowRig&) = delete;

    XQV::TXQVEngine* Engine() const;
    XQV::TXKVTIni* Ini() const { return ini_.get(); }
    XQV::TXQVDataGear* Data() const;
    XQV::TXKVTViewGear* View() const;
    XQV::TXKVTWizardPageGear* Gear() const;
    XQV::TXKVTFrm* Window() const;
    XQV::TXKVTWizardPageState* State(XQV::TXKVTPageID page) const;
    XQV::TXKVTPageID Page() const;

    // The action page announces the user's choice.
    void SelectAction(uint8_t action);
    // The disk page announces a disk.
    void SelectDisk(const QString& name, bool notReady);
    // A work thread ended: its error record is kept and the end reaches the view gear.
    void EndWork(const QString& operation, int code);
    // One found file of Size bytes, checked or not.
    void AddFoundFile(int64_t size, bool checked);

    // The work the wizard asked of the engine (the request classes' names).
    QStringList Actions() const;
    // What the scan and restore requests carried when the engine received them:
    // "scan disk <name> <size>", "scan file <image>", "restore disk <name> <size> -> <folder>"
    // or "restore file <image> -> <folder>".
    QStringList Carried() const;
    // The pages announced, in order.
    std::vector<int> PagesShown;
    // The texts of the message boxes shown.
    QStringList Told;
    // The answers the message boxes give, in order; 1 when none is left. A question with a
    // check box takes its tick from Ticks likewise (unticked when none is left).
    std::deque<int> Answers;
    std::deque<bool> Ticks;
    // The cancels that reached the engine's gears.
    int Cancels = 0;
    // The file chosen in the file dialogs (none chosen when empty), the folder chosen in the
    // folder dialog, the folders that lie on the source and those of which that cannot be
    // told.
    QString ChosenFile;
    QString ChosenFolder;
    QStringList SourceFolders;
    QStringList UntraceableFolders;
    // The sources the folders were checked against.
    QStringList SourcesAsked;
    // Runs of the no-files message.
    int NoFilesShown = 0;

    void Execute() override { ++NoFilesShown; }
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

private:
    void pageChanged(XCore::IXNotification* notification);
    void cancelled(XCore::IXNotification*);

    host::Owned<XQV::TXKVTIni> ini_;
    FlowEngine* engine_ = nullptr;
    XQV::TXQVViewHooks savedHooks_;
    XLoom::TXMessageBoxRoutine savedBox_;
    XLoom::TXMessageBoxCheckRoutine savedCheckBox_;
    std::vector<host::Ref<XCore::IXObserverKeeper>> keepers_;
};
