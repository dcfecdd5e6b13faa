// The page gear and its page states over fake frames: the order of a page change, Back and
// Next, the window's requests, the data routing and the button texts.
#include "appframe/controls/vcl_helpers.h"
#include "appframe/wizard/page_gear.h"
#include "core/base/component.h"
#include "tests/appframe/ui_harness.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace XLoom;
using XCore::IXNotification;

// The frames and the states both append here, so a page change reads as one sequence in the order
// in which it happened. It is a global that outlives each test, which is why SetUp empties it.
QStringList journal;

class FrameObservable : public XCore::TXObservable {
    X_OBJECT(FrameObservable, XCore::TXObservable)
};
X_DEFINE_CLASS(FrameObservable)

// A page frame that writes what is done to it into the journal.
class FakeFrame : public XCore::TXComponent, public IXControl, public IXInitUpdateDataObserver {
    X_OBJECT(FakeFrame, XCore::TXComponent)
public:
    // Both counting calls change nothing and return -1, so taking or dropping an interface
    // reference never frees a frame. The fixture's Owned pointers decide its lifetime.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    QString id;
    bool visible = true;
    // The tests send the frame's own actions through this object, as a button on the page would.
    host::Owned<FrameObservable> observable{host::Construct<FrameObservable>()};

    QRect GetBoundsRect() const override { return {}; }
    void SetBoundsRect(const QRect&) override {}
    int GetClientWidth() const override { return 0; }
    void SetClientWidth(int) override {}
    int GetClientHeight() const override { return 0; }
    void SetClientHeight(int) override {}
    QWidget* GetParent() const override { return nullptr; }
    void SetParent(QWidget*) override {}
    bool GetVisible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    XCore::IXObservable* GetObservable() const override { return observable.get(); }
    // The parent is ignored, so the dock site may be null. An align other than alClient adds a "?"
    // to the entry, so a plain "dock1" also proves that the frame was docked with alClient.
    void Dock(QWidget*, TXAlign align) override {
        visible = true;
        journal << QStringLiteral("dock%1%2").arg(id, align == alClient ? "" : "?");
    }
    void Show() override { visible = true; }
    void Hide() override {
        visible = false;
        journal << "hide" + id;
    }
    void Scale() override {}
    // Data for one page and data for the whole wizard arrive through this same method and differ
    // by the aspect. The "page-" prefix keeps them apart in the journal.
    void InitData(IXNotification* n) override {
        journal << (XCore::AspectOf<TXDialogInitPageDataAspect>(n) ? "page-init" : "init") + id;
    }
    // The aspect is told apart here as in InitData: "page-update1" comes from a page change,
    // "update1" from data sent to the whole wizard.
    void UpdateData(IXNotification* n) override {
        journal << (XCore::AspectOf<TXDialogUpdatePageDataAspect>(n) ? "page-update" : "update") +
                       id;
    }
};
X_DEFINE_CLASS(FakeFrame)

class FakeState : public TXWizardPageState<int> {
public:
    FakeState(FakeFrame* frame, int page, int prev, int next)
        : TXWizardPageState<int>(nullptr, frame) {
        PageID = page;
        PrevPage = prev;
        NextPage = next;
    }
    // The answers below are set by a test before it sends a request. With the defaults the page
    // may close, names no page to go to, is not closed at once and refuses resizing.
    bool closeAnswer = true;
    int closeTarget = 0;
    bool closeNow = false;
    bool resizable = false;
    int closeAsked = 0;
    // The page goes back as soon as it is entered (a scan that found nothing).
    bool backOnEnter = false;

    // The target is written even when the answer is false, so a test can check that a refused
    // close does not move the wizard. The counter shows whether the gear asked at all.
    bool CanClose(int& goTo) override {
        ++closeAsked;
        goTo = closeTarget;
        return closeAnswer;
    }
    bool CanCloseNow() override { return closeNow; }
    bool CanResize() override { return resizable; }

protected:
    // Active() is logged as 0 or 1 after the bracket: "enter3(1)1" means that page 3 was entered
    // from page 1 and was already active at that moment.
    void Enter(int previous) override {
        journal << QStringLiteral("enter%1(%2)%3").arg(PageID).arg(previous).arg(Active());
    }
    // The entry is written before the action is sent. With backOnEnter the Previous action goes
    // out while the gear is still inside GoToPage, so a second page change runs nested in the
    // first.
    void AfterEnter() override {
        journal << QStringLiteral("after%1").arg(PageID);
        if (backOnEnter)
            NotifyObservers(
                XCore::CreateNotification(host::Construct<XCore::TXActionPreviousAspect>(), this));
    }
    // The last digit is Active() again: "leave10" is page 1 leaving when it is no longer active,
    // not page 10.
    void Leave() override { journal << QStringLiteral("leave%1%2").arg(PageID).arg(Active()); }
};

class Gear : public TXWizardPageGear<int> {
public:
    Gear() = default;
};

class DockSite : public IXWizardDock<QWidget> {
public:
    QWidget* GetDockSite() override { return nullptr; }
};

// Three pages 1, 2, 3 linked in a row, with every delivery of the gear counted by class.
class PageGear : public ::testing::Test {
protected:
    // Page 1 gets 0 as its previous page and page 3 gets 4 as its next; neither number has a
    // state, which gives the tests both ends of the row. The listener is attached last, so nothing
    // sent while the states are added gets recorded.
    void SetUp() override {
        journal.clear();
        gear.reset(host::Construct<Gear>());
        gear->Dock = &dock;
        for (int page = 1; page <= 3; ++page) {
            frames.emplace_back(host::Construct<FakeFrame>());
            frames.back()->id = QString::number(page);
            auto* state = new FakeState(frames.back().get(), page, page - 1, page + 1);
            host::ObjectAccess::Run(state);
            states.push_back(state);
            gear->AddState(state);
        }
        gear->AddObserverForAll(XCore::TXNotifyEvent(this, &PageGear::heard));
    }
    // The gear must go before the frames that its states point to. The members' own destructors
    // would do it the other way round, because frames is declared after gear and so would be
    // destroyed first.
    void TearDown() override {
        gear.reset();
        frames.clear();
    }
    // Sorts what the gear sends out: page changes by number, cancel actions as a count, and the
    // rest by the class name of the aspect, which RequestTable searches.
    void heard(IXNotification* n) {
        if (auto* changed = XCore::AspectOf<TXWizardPageIDChangedAspect<int>>(n))
            pagesChanged << changed->PageID;
        else if (XCore::AspectOf<XCore::TXActionCancelAspect>(n))
            ++cancelActions;
        else
            delivered << n->GetAspect()->ClassName();
    }
    // Gives 0 before the first page is entered, the same value that the tables use for "no page
    // yet".
    int current() const { return gear->Current() ? gear->Current()->PageID : 0; }

    DockSite dock;
    host::Owned<Gear> gear;
    std::vector<host::Owned<FakeFrame>> frames;
    std::vector<FakeState*> states;
    QList<int> pagesChanged;
    QStringList delivered;
    int cancelActions = 0;
};

// A FakeFrame starts visible, so finding it hidden shows that setting up its state hid it. Page 2
// is the second state added and has index 1; 0 has no state and gives -1.
TEST_F(PageGear, NewStatesHideTheirFrames) {
    for (auto& frame : frames)
        EXPECT_FALSE(frame->visible);
    EXPECT_EQ(gear->IndexOfPage(2), 1);
    EXPECT_EQ(gear->IndexOfPage(0), -1);
}

struct GoToRow {
    const char* name;
    int start; // 0: no page yet
    int target;
    // The whole journal of the change, joined by blanks; empty when nothing may happen.
    const char* log;
    int current;
};

class GoToPageTable : public PageGear, public ::testing::WithParamInterface<GoToRow> {};

// The move to the start page is only preparation. Both records are emptied after it, so the checks
// see the second GoToPage alone.
TEST_P(GoToPageTable, ChangesPagesInOrder) {
    const GoToRow& row = GetParam();
    if (row.start)
        gear->GoToPage(row.start);
    journal.clear();
    pagesChanged.clear();
    gear->GoToPage(row.target);
    EXPECT_EQ(journal.join(' ').toStdString(), row.log);
    EXPECT_EQ(current(), row.current);
    // Compared as vectors: Qt's comparison of two empty lists hands memcmp null pointers.
    const std::vector<int> changed(pagesChanged.begin(), pagesChanged.end());
    // A change is announced exactly once and a request that leads nowhere not at all: going from 1
    // to 3 expects {3}, while going from 2 to 7 stays on 2 and expects an empty list.
    EXPECT_EQ(changed,
              row.current != row.start ? std::vector<int>{row.current} : std::vector<int>{});
    for (FakeState* state : states)
        EXPECT_EQ(state->Active(), state->PageID == row.current);
}

// In the switch from 1 to 3 the old page's data is collected first, then the page leaves and is
// hidden, and only then is page 3 entered, filled, docked and told that it is in place. Collecting
// after the leave would reach a page that is no longer active. Targets 7 and 0 have no state and
// must not disturb page 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoToPageTable,
    ::testing::Values(GoToRow{"FirstPageEntersFromNone", 0, 1, "enter1(0)1 page-init1 dock1 after1",
                              1},
                      GoToRow{"SwitchLeavesThenEnters", 1, 3,
                              "page-update1 leave10 hide1 enter3(1)1 page-init3 dock3 after3", 3},
                      GoToRow{"CurrentPageStaysActive", 2, 2, "", 2},
                      GoToRow{"PageWithoutStateIsIgnored", 2, 7, "", 2},
                      GoToRow{"DefaultPageIsIgnored", 2, 0, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// GoToPage(3) enters page 3, whose AfterEnter sends Previous, so the gear moves to PrevPage, here
// 1, before the outer call returns. The inner change announces 1. The outer call must then notice
// that page 3 is no longer current and stay silent, or listeners would end on 3 while the wizard
// shows 1.
TEST_F(PageGear, APageThatGoesBackOnEntryIsNotAnnouncedAfterThePageItWentTo) {
    gear->GoToPage(1);
    states[2]->PrevPage = 1;
    states[2]->backOnEnter = true;
    pagesChanged.clear();
    gear->GoToPage(3);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(std::vector<int>(pagesChanged.begin(), pagesChanged.end()), std::vector<int>{1});
    EXPECT_TRUE(states[0]->Active());
    EXPECT_FALSE(states[2]->Active());
}

struct MoveRow {
    const char* name;
    int start;
    bool next;          // else Back
    // The marker for "no override" is -1 because 0 is itself a tested target, the default page.
    int targetOverride; // -1: the static page
    int current;
};

class MoveTable : public PageGear, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(MoveTable, BackAndNextFollowTheStates) {
    const MoveRow& row = GetParam();
    if (row.start)
        gear->GoToPage(row.start);
    // Back and Next must read the target from the state at the moment of the call, so it is
    // replaced here after the start page has been entered. Page 1 with target 3 then skips page 2.
    if (row.targetOverride >= 0)
        for (FakeState* state : states)
            state->NextPage = state->PrevPage = row.targetOverride;
    row.next ? gear->Next() : gear->Back();
    EXPECT_EQ(current(), row.current);
}

// Page 1 leads back to 0 and page 3 leads on to 4. Neither has a state, so the wizard stays where
// it is instead of losing its current page.
INSTANTIATE_TEST_SUITE_P(Rows, MoveTable,
                         ::testing::Values(MoveRow{"NextBeforeFirst", 0, true, -1, 0},
                                           MoveRow{"BackBeforeFirst", 0, false, -1, 0},
                                           MoveRow{"Next", 1, true, -1, 2},
                                           MoveRow{"Back", 2, false, -1, 1},
                                           MoveRow{"BackFromFirstPage", 1, false, -1, 1},
                                           MoveRow{"NextPastLastPage", 3, true, -1, 3},
                                           MoveRow{"NextToDefaultStays", 2, true, 0, 2},
                                           MoveRow{"NextDecidedByState", 1, true, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RequestRow {
    const char* name;
    int action;
    bool hasPage;
    bool canClose;
    int closeTarget;
    bool canCloseNow;
    bool canResize;
    bool cancelled;
    int current;
    int closeAsked;
    int cancelActions;
    // Whether the request itself was passed on to the gear's observers, as opposed to being
    // settled by the gear.
    bool relayed;
};

class RequestTable : public PageGear, public ::testing::WithParamInterface<RequestRow> {};

// The answers are set on page 2's state even in the row without a page. There closeAsked must stay
// 0, which shows that a state that is not current is not consulted.
TEST_P(RequestTable, CurrentPageDecides) {
    const RequestRow& row = GetParam();
    if (row.hasPage)
        gear->GoToPage(2);
    FakeState* state = states[1];
    state->closeAnswer = row.canClose;
    state->closeTarget = row.closeTarget;
    state->closeNow = row.canCloseNow;
    state->resizable = row.canResize;
    auto request = XCore::CreateNotification(
        host::Construct<XCore::TXRequestActionAspect>(row.action, 0), nullptr);
    delivered.clear();
    gear->RequestAction(request.get());
    // The gear answers through the request: the sender keeps the notification and reads Cancelled
    // on its aspect after the call.
    EXPECT_EQ(request->Aspect()->Cancelled, row.cancelled);
    EXPECT_EQ(current(), row.current);
    EXPECT_EQ(state->closeAsked, row.closeAsked);
    EXPECT_EQ(cancelActions, row.cancelActions);
    EXPECT_EQ(delivered.contains("TXRequestActionAspect"), row.relayed);
}

// For -30 the page is asked through CanClose, and a target moves the wizard only when the answer
// is yes: target 3 with a refusal stays on 2. For -21 CanCloseNow comes first and a yes there
// settles it, so CanClose is not asked even though it would refuse; an allowed close sends one
// cancel action. Actions -23 and -24 depend on CanResize, and -25 is relayed unanswered.
INSTANTIATE_TEST_SUITE_P(
    Rows, RequestTable,
    ::testing::Values(
        // name, action, page, CanClose, target, CanCloseNow, CanResize -> cancelled, page,
        // CanClose asked, cancel actions, relayed
        RequestRow{"NoPageIgnoresAll", -30, false, false, 0, false, false, false, 0, 0, 0, false},
        RequestRow{"CancelAllowedStays", -30, true, true, 0, false, false, false, 2, 1, 0, false},
        RequestRow{"CancelGoesToTarget", -30, true, true, 3, false, false, false, 3, 1, 0, false},
        RequestRow{"CancelRefused", -30, true, false, 3, false, false, true, 2, 1, 0, false},
        RequestRow{"SizeRefusedByDefault", -23, true, true, 0, false, false, true, 2, 0, 0, false},
        RequestRow{"MaximizeRefusedByDefault", -24, true, true, 0, false, false, true, 2, 0, 0,
                   false},
        RequestRow{"SizeAllowed", -23, true, true, 0, false, true, false, 2, 0, 0, false},
        RequestRow{"CloseNowSkipsCanClose", -21, true, false, 0, true, false, false, 2, 0, 1,
                   false},
        RequestRow{"CloseAskedAndAllowed", -21, true, true, 0, false, false, false, 2, 1, 1, false},
        RequestRow{"CloseRefused", -21, true, false, 0, false, false, true, 2, 1, 0, false},
        RequestRow{"OtherGoesOn", -25, true, false, 0, false, false, false, 2, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Actions travel up from a frame's observable through its state to the gear, and data travels down
// from the gear to the frames. The journal is emptied in between because the two page changes have
// written to it as well.
TEST_F(PageGear, FrameActionsAndDataReachTheirPeers) {
    gear->First();
    // The frame's Next and Previous actions move the wizard.
    frames[0]->observable->NotifyObservers(
        XCore::CreateNotification(host::Construct<XCore::TXActionNextAspect>()));
    EXPECT_EQ(current(), 2);
    frames[1]->observable->NotifyObservers(
        XCore::CreateNotification(host::Construct<XCore::TXActionPreviousAspect>()));
    EXPECT_EQ(current(), 1);
    // The wizard's data reach every frame, current or not.
    journal.clear();
    gear->NotifyObservers(XCore::CreateNotification(host::Construct<TXDialogInitDataAspect>()));
    gear->NotifyObservers(XCore::CreateNotification(host::Construct<TXDialogUpdateDataAspect>()));
    EXPECT_EQ(journal.join(' ').toStdString(), "init1 init2 init3 update1 update2 update3");
}

// No page is entered here, so the controls' changes reach the gear's observers even from a state
// that is not current. The gear's listener sees the text id already turned into a caption.
TEST_F(PageGear, HeaderAndButtonsUseTheCurrentLanguage) {
    ui_testing::FakeLanguage language;
    language.Set(kTextBack, "Back");
    language.Set(kTextNext, "Next");
    language.Set(kTextCancel, "Cancel");
    QStringList seen;
    struct Listener {
        QStringList* seen;
        void On(IXNotification* n) {
            // A control is written as name, caption, then Enabled and Visible as two digits:
            // "Next:Start:01" is disabled but visible, "Mode:Expert:10" enabled but hidden.
            if (auto* header = XCore::AspectOf<TXWizardHeaderChangedAspect>(n))
                *seen << QStringLiteral("header:%1:%2")
                             .arg(header->Caption)
                             .arg(header->ShowProgress);
            else if (auto* control = XCore::AspectOf<TXWizardControlChangedAspect>(n))
                *seen << QStringLiteral("%1:%2:%3%4")
                             .arg(control->ControlName, control->Caption)
                             .arg(control->Enabled)
                             .arg(control->Visible);
        }
    } listener{&seen};
    gear->AddObserverForAll(XCore::TXNotifyEvent(&listener, &Listener::On));
    FakeState* state = states[0];
    state->SetHeader("Pick a disk", true);
    state->ShowPrevious();
    state->ShowNext();
    state->ShowCancel();
    // The text is looked up at every ShowNext, not kept from the first one, so the new word
    // appears with the next call. The arrow is added around the language's text: "Onward" becomes
    // "Onward >".
    language.Set(kTextNext, "Onward");
    state->ShowNext();
    state->HidePrevious();
    state->HideNext();
    state->ShowNextText("Start", false);
    state->ShowCancelText("Stop");
    state->SetControl("Mode", "Expert", true, false);
    EXPECT_EQ(seen, QStringList({"header:Pick a disk:1", "Prev:< Back:11", "Next:Next >:11",
                                 "Cancel:Cancel:11", "Next:Onward >:11", "Prev::00", "Next::00",
                                 "Next:Start:01", "Cancel:Stop:11", "Mode:Expert:10"}));
}

// Page 3's frame is destroyed while its state stays in the gear. The state's Control() must turn
// null by itself, the data sent to all frames must pass it over, and the page can still be entered
// without a frame.
TEST_F(PageGear, AStateOutlivesItsFrame) {
    gear->First();
    frames[2].reset();
    gear->NotifyObservers(XCore::CreateNotification(host::Construct<TXDialogInitDataAspect>()));
    gear->GoToPage(3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(states[2]->Control(), nullptr);
}

} // namespace
