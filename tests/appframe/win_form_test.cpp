// The plain and skinned forms of the older family: placement by Position and monitor, the
// anchor point, fitting into the work area, the hit test of form skin data, a system close
// that tells the owning dialog "2", the system's minimize refused by an event, the task-bar
// list, unique names, and the hooks in their order.
#include "appframe/app/kw_app.h"
#include "appframe/controls/command_frame.h"
#include "appframe/forms/form_frame.h"
#include "appframe/forms/skinned_form.h"
#include "appframe/forms/win_form.h"
#include "appframe/language/language.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/components/gear.h"
#include "core/components/start_timers.h"
#include "host/application.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/event_loop.h"

#include <QApplication>

using namespace XLoom;
using XCore::XEngine::TXGear;

// A dialog component that records the numbered commands it gets.
class WinFormDialog : public TXGear, public IXCommandDialog {
    X_OBJECT(WinFormDialog, TXGear)
public:
    explicit WinFormDialog(host::Component* owner = nullptr) : TXGear(owner) {}
    TXGear* CommandGear() override { return this; }
    // Keeps the command number and its arguments as one string, so command 104 with "2" is
    // recorded as "104 2". Sender, hit type and the other values are dropped.
    void DoIntCommand(host::Object*, int32_t, XCore::TXHitType, const QString&, int32_t command,
                      const QString& args) override {
        commands << QStringLiteral("%1 %2").arg(command).arg(args);
    }
    QStringList commands;
};
X_DEFINE_CLASS(WinFormDialog)

// A form that writes down its hooks.
class HookForm : public TXWinForm {
    X_OBJECT(HookForm, TXWinForm)
public:
    // One log for all forms of this class. It outlives them, so what FinalizeForm writes can still
    // be read after the form is freed, but a test has to clear it first.
    static QStringList& Log() {
        static QStringList log;
        return log;
    }

protected:
    using TXWinForm::TXWinForm;
    // These overrides write their name and do not call the base class, so the log shows just when
    // each hook was reached.
    void InitializeLg() override { Log() << "InitializeLg"; }
    void InitializeForm() override { Log() << "InitializeForm"; }
    void FinalizeForm() override { Log() << "FinalizeForm"; }
    void BeforeShow() override { Log() << "BeforeShow"; }
    void BeforeHide() override { Log() << "BeforeHide"; }
};
X_DEFINE_CLASS(HookForm)

namespace {

template <typename T> using Owned = host::Owned<T>;

// Placement

struct PlaceCase {
    const char* name;
    TPosition position;
    TXDefaultMonitor monitor;
    QPoint expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class FormPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FormPlacement, PutsTheFormWhereItsPositionAsks) {
    const PlaceCase& c = GetParam();
    // OwnerBounds is filled in below but no bounds of a main form are, which is what the last case
    // relies on.
    TXPlacementFacts facts;
    // A primary monitor with a panel on top, a second one to the right.
    facts.Monitors = {{QRect(0, 0, 1000, 800), QRect(0, 40, 1000, 760)},
                      {QRect(1000, 0, 800, 600), QRect(1000, 0, 800, 600)}};
    // The active monitor is the right one and the main form's is the left one, so a mix-up of the
    // two shows in the expected x.
    facts.ActiveMonitor = 1;
    facts.MainFormMonitor = 0;
    facts.OwnerBounds = QRect(100, 100, 400, 300);
    EXPECT_EQ(PlaceForm(c.position, c.monitor, QSize(200, 100), QPoint(7, 9), facts), c.expected);
}

// The form is 200 by 100. On the right monitor its centre place is 1000 + (800 - 200) / 2 = 1300
// and (600 - 100) / 2 = 250. On the primary work area it is 400 and 40 + (760 - 100) / 2 = 370.
// Both monitors together span 1800 by 800, giving 800 and 350. In the owner it is 100 + (400 -
// 200) / 2 = 200 both ways.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormPlacement,
    ::testing::Values(
        PlaceCase{"DesignedStays", poDesigned, dmActiveForm, {7, 9}},
        PlaceCase{"DefaultLeftToTheSystem", poDefault, dmActiveForm, {7, 9}},
        PlaceCase{"ScreenCentreOnActiveMonitor", poScreenCenter, dmActiveForm, {1300, 250}},
        PlaceCase{"ScreenCentreOnPrimaryWorkArea", poScreenCenter, dmPrimary, {400, 370}},
        PlaceCase{"ScreenCentreOnMainFormMonitor", poScreenCenter, dmMainForm, {400, 370}},
        PlaceCase{"DesktopCentre", poDesktopCenter, dmActiveForm, {800, 350}},
        PlaceCase{"OwnerCentre", poOwnerFormCenter, dmActiveForm, {200, 200}},
        PlaceCase{
            "MainFormCentreWithoutOneIsScreenCentre", poMainFormCenter, dmPrimary, {400, 370}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(FormPlacementEdges, ALargeFormStaysInsideTheWorkAreaWhenCentredOnAScreen) {
    TXPlacementFacts facts;
    facts.Monitors = {{QRect(0, 0, 800, 600), QRect(0, 30, 800, 570)}};
    // Plain centring would give x (800 - 1000) / 2 = -100 and y 30 + (570 - 700) / 2 = -35. Both
    // are held at the work area's left and top, so the upper left corner of the form stays
    // reachable.
    EXPECT_EQ(PlaceForm(poScreenCenter, dmPrimary, QSize(1000, 700), {}, facts), QPoint(0, 30));
    EXPECT_EQ(PlaceForm(poScreenCenter, dmPrimary, QSize(10, 10), {5, 5}, TXPlacementFacts{}),
              QPoint(5, 5)); // no monitor known: as designed
}

// Position flags of a dialog

struct FlagsCase {
    const char* name;
    TXDialogPositions flags;
    TXDefaultMonitor monitor;
    // A place on the desktop in most cases; with dpControl it is the distance to keep from the
    // reference control.
    QPoint point;
    QPoint expected;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogPositionFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(DialogPositionFlags, PlaceTheDialogsForm) {
    const FlagsCase& c = GetParam();
    TXPlacementFacts facts;
    // The second work area ends at 560, short of the monitor's 600, so centring on the full
    // monitor would give y 250 instead of 230.
    facts.Monitors = {{QRect(0, 0, 1000, 800), QRect(0, 40, 1000, 760)},
                      {QRect(1000, 0, 800, 600), QRect(1000, 0, 800, 560)}};
    const QRect form(30, 60, 200, 100);
    const QRect button(300, 400, 75, 23); // the reference control, on screen
    EXPECT_EQ(PlaceByPositionFlags(c.flags, c.monitor, form, c.point, button, facts), c.expected);
}

// The form is 200 by 100. An edge flag puts that edge on the point: a bottom at 500 gives y 400, a
// right edge at 900 gives x 700. A bottom at 50 would give y -50, which is held at 0, the
// desktop's top and not the work area's 40. Beside the control x is 300 + 75 + 4 = 379 and y is
// 400 + 23 + 2 = 425; above it y is 400 - 100 - 3 = 297. Offscreen keeps x 30 and puts y below
// both monitors.
INSTANTIATE_TEST_SUITE_P(
    Forms, DialogPositionFlags,
    ::testing::Values(
        FlagsCase{"NoFlagsCentreOnTheFirstMonitor", 0, dmActiveForm, {}, {400, 370}},
        FlagsCase{"CentreOnTheMonitorOfThePoint", dpCenter, dmDesktop, {1200, 100}, {1300, 230}},
        FlagsCase{
            "CentreWithThePointNowhereTakesThePrimary", dpCenter, dmDesktop, {-5, -5}, {400, 370}},
        FlagsCase{"LeftAndBottomEdgesOnThePoint",
                  dpLeft | dpBottom,
                  dmActiveForm,
                  {100, 500},
                  {100, 400}},
        FlagsCase{"NeverAboveTheDesktop", dpLeft | dpBottom, dmActiveForm, {100, 50}, {100, 0}},
        FlagsCase{
            "RightAndTopEdgesOnThePoint", dpRight | dpTop, dmActiveForm, {900, 70}, {700, 70}},
        FlagsCase{"BelowAndRightOfTheControl", dpControl, dmActiveForm, {4, 2}, {379, 425}},
        FlagsCase{"AboveTheControlAtItsLeft",
                  dpControl | dpTop | dpLeft,
                  dmActiveForm,
                  {0, 3},
                  {300, 297}},
        FlagsCase{"Offscreen", dpOffscreen, dmActiveForm, {}, {30, 820}}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return info.param.name; });

// Anchor point

struct AnchorCase {
    const char* name;
    // A zero in either coordinate switches the anchor off for both directions, as the last two
    // cases show.
    QPoint anchor;
    TXAnchors anchors;
    QPoint expected;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class FormAnchorPoint : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(FormAnchorPoint, MovesTheAnchoredEdgesOntoThePoint) {
    const AnchorCase& c = GetParam();
    EXPECT_EQ(AnchoredTopLeft(QPoint(10, 20), QSize(150, 80), c.anchor, c.anchors), c.expected);
}

// The form starts at (10, 20) and is 150 by 80. A right anchor at 400 gives x 400 - 150 = 250, and
// a bottom anchor at 300 gives y 300 - 80 = 220. A direction held by its left or top edge keeps
// its old coordinate, so the point does not pull that edge.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormAnchorPoint,
    ::testing::Values(AnchorCase{"RightAndBottom", {400, 300}, akRight | akBottom, {250, 220}},
                      AnchorCase{"RightOnly", {400, 300}, akRight | akTop, {250, 20}},
                      AnchorCase{"BottomOnly", {400, 300}, akLeft | akBottom, {10, 220}},
                      AnchorCase{"LeftAndTopMoveNothing", {400, 300}, akLeft | akTop, {10, 20}},
                      AnchorCase{"ZeroXIsNoAnchor", {0, 200}, akRight | akBottom, {10, 20}},
                      AnchorCase{"ZeroYIsNoAnchor", {200, 0}, akRight | akBottom, {10, 20}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

// Fitting into the work area

struct FitCase {
    const char* name;
    QRect form;
    QPoint expected;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class FormFitWorkArea : public ::testing::TestWithParam<FitCase> {};

TEST_P(FormFitWorkArea, MovesTheFormInside) {
    const FitCase& c = GetParam();
    const QRect work(100, 50, 800, 600); // right edge 899, bottom edge 649
    const QRect fitted = FitRectToWorkArea(c.form, work);
    EXPECT_EQ(fitted.topLeft(), c.expected);
    // Fitting moves and never shrinks, even in the case where the form is larger than the work
    // area.
    EXPECT_EQ(fitted.size(), c.form.size());
}

// The work area covers x 100 to 899 and y 50 to 649. A form 300 wide that sticks out on the right
// moves to 900 - 300 = 600, and one 200 high that sticks out below moves to 650 - 200 = 450. When
// both sides cannot fit, left and top win: 1000 by 700 lands on (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Forms, FormFitWorkArea,
    ::testing::Values(
        FitCase{"InsideStays", {200, 100, 300, 200}, {200, 100}},
        FitCase{"BeyondTheRight", {800, 100, 300, 200}, {600, 100}},
        FitCase{"BeforeTheLeft", {20, 100, 300, 200}, {100, 100}},
        FitCase{"BelowTheBottom", {200, 600, 300, 200}, {200, 450}},
        FitCase{"AboveTheTop", {200, -30, 300, 200}, {200, 50}},
        FitCase{"LargerThanTheWorkAreaKeepsLeftAndTop", {500, 300, 1000, 700}, {100, 50}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// Hit test of form skin data

struct HitCase {
    const char* name;
    // When false the edges are no sizing zones, so a point there counts as caption or client by
    // its height alone.
    bool sizeable;
    QPoint point;
    TXHitCode expected;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class FormSkinDataHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(FormSkinDataHitTest, AnswersThePartUnderThePoint) {
    const HitCase& c = GetParam();
    // A 300 x 200 form with a sizing frame of 4 and a caption band of 24.
    EXPECT_EQ(FormSkinHitTest(c.sizeable, QSize(300, 200), c.point, QSize(4, 4), 24), c.expected);
}

// With a frame of 4 the left zone is x 0 to 3 and the right one x 296 to 299; top and bottom are y
// 0 to 3 and 196 to 199. A corner needs both directions inside the frame. The caption band of 24
// is measured from the form's top edge, not from below the frame, so y 10 is caption and y 24 is
// already client.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormSkinDataHitTest,
    ::testing::Values(HitCase{"TopLeft", true, {1, 2}, htTopLeft},
                      HitCase{"TopRight", true, {298, 0}, htTopRight},
                      HitCase{"BottomLeft", true, {0, 199}, htBottomLeft},
                      HitCase{"BottomRight", true, {297, 197}, htBottomRight},
                      HitCase{"Left", true, {3, 100}, htLeft},
                      HitCase{"Right", true, {297, 100}, htRight},
                      HitCase{"Top", true, {150, 3}, htTop},
                      HitCase{"Bottom", true, {150, 197}, htBottom},
                      HitCase{"Caption", true, {150, 10}, htCaption},
                      HitCase{"ClientBelowTheCaption", true, {150, 24}, htClient},
                      HitCase{"ClientNextToTheFrame", true, {4, 100}, htClient},
                      HitCase{"NotSizeableEdgeIsNoSizingZone", false, {1, 100}, htClient},
                      HitCase{"NotSizeableMovesByItsCaption", false, {1, 2}, htCaption}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return info.param.name; });

// Counts the start timers that are components of the host application. A posted command waits in
// such a timer, so zero means either that nothing was posted or that it has run.
int PendingTimers() {
    host::Application* app = host::Application::Instance();
    int n = 0;
    for (int i = 0; i < app->ComponentCount(); ++i)
        n += dynamic_cast<XCore::XEngine::TXStartTimer*>(app->Components(i)) != nullptr;
    return n;
}

// Adds the application object on top of the skin units but, unlike AppUiTest, does not start a
// core application. The object goes first in TearDown, while the skin units still stand.
class WinForms : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        StartupKWApp();
    }
    void TearDown() override {
        ShutdownKWApp();
        UiTest::TearDown();
    }
};

TEST_F(WinForms, SystemCloseTellsTheOwnerDialogTwo) {
    // Declared before the form so that it is destroyed after it; the form refers to the dialog
    // until its own end.
    Owned<WinFormDialog> dialog(host::Construct<WinFormDialog>(nullptr));
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    form->SetOwnerDialog(dialog.get());
    int sysCloses = 0;
    // The second argument is left alone, so the close goes on. The comparison adds 1 only when the
    // form itself is the sender.
    form->OnSysClose = [&](QObject* sender, bool&) { sysCloses += sender == form.get(); };
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(sysCloses, 1);
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(dialog->commands.isEmpty()); // posted, not yet run
    // The command is delivered from the event loop, so the loop has to run until the timer is gone
    // before the dialog's list is read.
    ASSERT_TRUE(testing_support::PumpUntil([] { return PendingTimers() == 0; }));
    EXPECT_EQ(dialog->commands, QStringList{"104 2"});
}

TEST_F(WinForms, HandledSystemCloseKeepsTheFormAndTellsNobody) {
    Owned<WinFormDialog> dialog(host::Construct<WinFormDialog>(nullptr));
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    form->SetOwnerDialog(dialog.get());
    // Setting the flag refuses the close: close() returns false, the form stays visible and no
    // command is queued for the dialog.
    form->OnSysClose = [](QObject*, bool& handled) { handled = true; };
    form->show();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(PendingTimers(), 0);
    // Takes the refusal away, so a later close of the form can go through.
    form->OnSysClose = nullptr;
}

TEST_F(WinForms, AFreedOwnerDialogIsForgotten) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    // Held by a plain pointer because the test frees it by hand while the form still refers to it.
    auto* dialog = host::Construct<WinFormDialog>(nullptr);
    form->SetOwnerDialog(dialog);
    dialog->Free();
    EXPECT_EQ(form->OwnerDialog(), nullptr);
    form->show();
    // With its dialog gone the form closes as usual and posts nothing, so no command can reach a
    // freed object.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(PendingTimers(), 0);
}

TEST_F(WinForms, ACancelledModalFormEndsWithTwo) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    // A zero timer fires only once exec() runs its event loop, so the close reaches a form that is
    // already modal. With the form as context the timer is dropped if the form goes first.
    QTimer::singleShot(0, form.get(), [&form] { form->close(); });
    // The result is 2, whereas QDialog's own Rejected is 0; callers have to compare with 2.
    EXPECT_EQ(form->exec(), 2);
}

TEST_F(WinForms, HandledMinimizeIsTakenBack) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    bool refuse = true;
    int asked = 0;
    // Reads refuse through a reference, so the one handler first refuses and later allows the
    // minimize.
    form->OnSysMinimize = [&](QObject*, bool& handled) {
        ++asked;
        handled = refuse;
    };
    form->show();
    form->setWindowState(Qt::WindowMinimized);
    // Exactly one question: putting the window state back does not ask the handler a second time.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMinimized));
    refuse = false;
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(WinForms, TaskBarListFollowsShowHideAndTheFlag) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    auto listed = [&] { return KWApp()->TaskBarForms().IndexOf(form.get()) >= 0; };
    EXPECT_FALSE(listed());
    form->show();
    EXPECT_TRUE(listed());
    form->SetShowTaskBar(false);
    EXPECT_FALSE(listed());
    form->SetShowTaskBar(true);
    EXPECT_TRUE(listed());
    form->hide();
    EXPECT_FALSE(listed());
    // The flag alone does not list a form; it has to be visible as well. The show below then lists
    // it, since the flag is still set.
    form->SetShowTaskBar(true); // hidden: stays out
    EXPECT_FALSE(listed());
    form->show();
    // Kept only to compare addresses after the form is freed; it must not be followed. The form is
    // freed while shown and listed, so the list has to drop it without a hide from the test.
    TXWinForm* raw = form.get();
    form.reset();
    EXPECT_EQ(KWApp()->TaskBarForms().IndexOf(raw), -1);
}

// No test code clears the task-bar flag here: this form type answers false by itself, and showing
// it does not add it to the list.
TEST_F(WinForms, TheShadowFormNeverJoinsTheTaskBar) {
    Owned<TXAlphaForm> shadow(host::Construct<TXAlphaForm>(nullptr, nullptr));
    shadow->show();
    EXPECT_FALSE(shadow->ShowTaskBar());
    EXPECT_EQ(KWApp()->TaskBarForms().IndexOf(shadow.get()), -1);
    EXPECT_TRUE(shadow->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(WinForms, ANameTakenInTheOwnerGetsANumber) {
    Owned<XCore::TXComponent> owner(host::Construct<XCore::TXComponent>(nullptr));
    // The three forms share one owner, and names have to be unique only among its components. The
    // first keeps "Options"; the second gets 1; the third finds "Options1" taken as well and gets
    // 2.
    auto* a = host::Construct<TXWinForm>(owner.get(), nullptr);
    auto* b = host::Construct<TXWinForm>(owner.get(), nullptr);
    auto* c = host::Construct<TXWinForm>(owner.get(), nullptr);
    a->SetName("Options");
    b->SetName("Options");
    c->SetName("Options");
    EXPECT_EQ(a->Name(), "Options");
    EXPECT_EQ(b->Name(), "Options1");
    EXPECT_EQ(c->Name(), "Options2");
}

TEST_F(WinForms, HooksRunInTheirOrder) {
    HookForm::Log().clear();
    // Not held by an Owned, because the form has to be freed before the log is read; otherwise
    // FinalizeForm would be missing.
    auto* form = host::Construct<HookForm>(nullptr, nullptr);
    form->show();
    form->hide();
    // The form is hidden by now, yet it still gets the language change, which is the second
    // InitializeLg in the log.
    NotifyLgChange();
    form->Free();
    EXPECT_EQ(HookForm::Log().join(' ').toStdString(),
              "InitializeForm InitializeLg BeforeShow BeforeHide InitializeLg FinalizeForm");
}

TEST_F(WinForms, ADialogFormKeepsItsSizeWhileShownOnly) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    form->SetBorderStyle(bsDialog);
    form->resize(300, 200);
    form->show();
    // Equal limits are what keep a dialog form from being resized while it is on screen. Hiding
    // lifts them, or the resize below would be held at 300 by 200.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    form->hide();
    form->resize(320, 220);
    EXPECT_EQ(form->size(), QSize(320, 220));
}

TEST_F(WinForms, AnAnchoredFormShowsWithItsCornerOnThePoint) {
    Owned<TXWinForm> form(host::Construct<TXWinForm>(nullptr, nullptr));
    form->resize(200, 100);
    form->SetAnchors(akRight | akBottom);
    form->SetAnchorPoint(QPoint(600, 500));
    form->show();
    // The form is 200 by 100, so its top left goes to (400, 400). QRect's bottom right is the last
    // pixel inside, 400 + 200 - 1 = 599 and 400 + 100 - 1 = 499, one short of the anchor point.
    EXPECT_EQ(form->frameGeometry().bottomRight(), QPoint(599, 499));
}

// The skinned form

class SkinnedForms : public WinForms {};

TEST_F(SkinnedForms, SkinDataPaintsTheFrameAndTakesTheSkinFrameAway) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    Owned<TXForm> form(host::Construct<TXForm>(nullptr, nullptr));
    ASSERT_NE(form->Frame(), nullptr);
    EXPECT_TRUE(form->Frame()->IsPainted());
    // The client size is the fixed quantity here: it has to read the same with the skin's frame,
    // with the form data's borders and after the way back.
    form->SetClientSize(QSize(300, 200));

    // A skin whose form data has borders of 4 and a caption band of 26.
    auto* data = host::Construct<TXCustomFormSkinData>(DefaultFormSkin());
    data->SetName("Form");
    data->Border()->SetLeft(4);
    data->Border()->SetTop(26);
    data->Border()->SetRight(4);
    data->Border()->SetBottom(4);
    DefaultFormSkin()->SkinDatas().Add(data);
    // Called after the data is named, filled and added, so the form finds it complete.
    form->ResolveSkin();
    EXPECT_EQ(form->SkinData(), data);
    // Only one of the two draws the border: with form data in use the frame object is gone, so
    // callers of Frame() must expect null.
    EXPECT_EQ(form->Frame(), nullptr);
    EXPECT_EQ(form->contentsMargins(), QMargins(4, 26, 4, 4));
    // The borders are added around the client area: 300 + 4 + 4 = 308 wide and 200 + 26 + 4 = 230
    // high in all.
    EXPECT_EQ(form->ClientSize(), QSize(300, 200));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));

    // The skin data goes: the skin's own frame comes back, the client area stays.
    data->Free();
    // No ResolveSkin call is made here: freeing the data is enough for the form to let go of it
    // and get its frame back.
    EXPECT_EQ(form->SkinData(), nullptr);
    ASSERT_NE(form->Frame(), nullptr);
    EXPECT_TRUE(form->Frame()->IsPainted());
    EXPECT_EQ(form->ClientSize(), QSize(300, 200));
}

TEST_F(SkinnedForms, OptionsOfTheFormApplyAtOnce) {
    Owned<TXForm> form(host::Construct<TXForm>(nullptr, nullptr));
    // The options object writes through to its form, so each setting can be read back from the
    // form with no apply step between.
    form->XStyle()->SetPosition(poScreenCenter);
    form->XStyle()->SetDefaultMonitor(dmPrimary);
    form->XStyle()->SetOptShowTaskBar(false);
    form->XStyle()->SetBorderStyle(bsDialog);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->DefaultMonitor(), dmPrimary);
    EXPECT_FALSE(form->ShowTaskBar());
    EXPECT_EQ(form->BorderStyle(), bsDialog);

    // Another form's options: assigned from this one's, then onto a plain form.
    Owned<TXForm> other(host::Construct<TXForm>(nullptr, nullptr));
    // Copies all options at once and applies them to the other form, whose own XStyle() object
    // stays in place.
    other->XStyle()->Assign(form->XStyle());
    EXPECT_EQ(other->Position(), poScreenCenter);
    EXPECT_EQ(other->BorderStyle(), bsDialog);
    Owned<TXWinForm> plain(host::Construct<TXWinForm>(nullptr, nullptr));
    plain->Assign(form->XStyle()); // the form declines; the options assign themselves to it
    EXPECT_EQ(plain->DefaultMonitor(), dmPrimary);
    EXPECT_FALSE(plain->ShowTaskBar());
}

TEST_F(SkinnedForms, AHideDuringTheFadeHidesAtOnce) {
    Owned<TXForm> form(host::Construct<TXForm>(nullptr, nullptr));
    form->SetFadeEffect(true);
    form->show();
    // No event loop runs between show and hide, so the fade cannot have finished. The hide must
    // not wait for it.
    form->hide();
    EXPECT_TRUE(form->isHidden());
    form->show();
    // The broken-off fade must not leave the form half transparent: the second show has to reach
    // full opacity, which takes a running event loop.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return form->windowOpacity() >= 1.0; }));
}

} // namespace
