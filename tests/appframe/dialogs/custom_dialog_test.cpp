// The dialog of a content frame and a close row: the client size it gives its form (the
// frame's designed size scaled, or FrameWidth/FrameHeight, the row below, OnResize last),
// the place PositionFlags give the form, the frame's commands reaching OnCmdClick, the row's
// results closing the dialog, the frames made and freed with each showing, and a picture.
#include "tests/appframe/dialogs/win_dialog_fixture.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/dialogs/custom_dialog.h"
#include "appframe/forms/custom_frame.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/files/screen_metrics.h"

#include <QApplication>

#include <QLineEdit>
#include <QPointer>

using namespace XLoom;
using namespace win_dialog_testing;

namespace {

// Shows a dialog built from a frame of known design size and reads the resulting geometry, parents
// and results from the live form. PickDialog names the factories for form, frame and close row
// when it initializes, and can replace the monitor layout with one given by the test. Two statics
// carry state between objects: WithRow is read during that initialization, so it must be set
// before the dialog is constructed, and Alive counts the living frames. The fixture resets both
// before each test and afterwards requires that no frame is left.
constexpr QSize kFrameDesign(300, 150);

// A content frame designed at 300 x 150 that passes a command on when told.
class PickFrame : public TXCustomFrame, public IXCmdClickFrame {
    X_OBJECT(PickFrame, TXCustomFrame)
public:
    // Raised in the constructor and lowered in the destructor, so a leaked frame leaves it above 0
    // and a frame reused between showings does not raise it.
    static inline int Alive = 0;
    ~PickFrame() override { --Alive; }
    void SetOnCmdClick(const TXCmdClickEvent& handler) override { onCmdClick_ = handler; }
    // Stands in for a click inside the frame: wraps the number in a message and passes it to the
    // bound handler with the frame as sender. Without a handler nothing happens.
    void Command(uint32_t msg) {
        TXMessageEvent message(msg);
        if (onCmdClick_)
            onCmdClick_(this, message);
    }

protected:
    explicit PickFrame(host::Component* owner = nullptr) : TXCustomFrame(owner) { ++Alive; }
    void InitializeFrame() override {
        // These bounds are the designed size that the dialog scales when no frame width or height
        // is given.
        SetBounds(QRect(QPoint(0, 0), kFrameDesign));
        new TXAlignLayout(this);
        auto* text = host::Construct<TXLabel>(static_cast<host::Component*>(this),
                                              static_cast<QWidget*>(this));
        text->SetWordWrap(true);
        text->SetCaption(QStringLiteral(
            "Restored photos go into this folder. A file that is there already is never "
            "replaced: the restored copy gets a new name."));
        text->SetAlign(alTop);
        text->SetAlignWithMargins(true);
        text->SetMargins({16, 16, 16, 8});
        text->SetBounds(QRect(0, 0, 10, 48));
        text->show();
        auto* edit = new QLineEdit(QStringLiteral("/home/ada/Pictures/Restored"), this);
        // Placed by fixed numbers, not by alignment: 16 on the left, 268 wide and 16 left over
        // make up the design width of 300.
        edit->setGeometry(16, 80, 268, edit->sizeHint().height());
    }

private:
    TXCmdClickEvent onCmdClick_;
};
X_DEFINE_CLASS(PickFrame)

// A content-frame dialog whose monitors are given by the test.
class PickDialog : public TXCustomDialog {
    X_OBJECT(PickDialog, TXCustomDialog)
public:
    static inline bool WithRow = true;
    TXPlacementFacts Facts;
    using TXCustomDialog::ResizeForm;

protected:
    using TXCustomDialog::TXCustomDialog;
    void InitializeDialog() override {
        SetFormClass(&MakeWinForm<CountedForm>);
        SetFrameClass(&MakeContentFrame<PickFrame>);
        // Without a row the client is the frame's size alone, which lets the placement tests
        // expect exactly 200 x 100.
        if (WithRow)
            SetCloseFrameClass(&MakeCommandFrame<TXCmdOK>);
        SetDefaultCaption(QStringLiteral("Restore folder"));
    }
    // An empty monitor list means the test gave none, and the real screen's facts are used.
    TXPlacementFacts PlacementFacts() const override {
        return Facts.Monitors.isEmpty() ? TXCustomDialog::PlacementFacts() : Facts;
    }
};
X_DEFINE_CLASS(PickDialog)

class CustomDialogTest : public WinDialogTest {
protected:
    void SetUp() override {
        WinDialogTest::SetUp();
        PickFrame::Alive = 0;
        PickDialog::WithRow = true;
    }
    void TearDown() override {
        XCore::SetScreenResolution(96, 96);
        // Runs after the test body, when its local dialogs are already gone, so every frame must
        // have been freed by then. Tests whose frames may be freed late pump events before they
        // end.
        EXPECT_EQ(PickFrame::Alive, 0);
        WinDialogTest::TearDown();
    }
};

// Converts a length at 96 to the given resolution: 300 at 120 becomes 300 * 120 / 96 = 375. 150
// comes to 187.5, and going through MulDiv settles the rounding.
int Scaled(int value, int ppi) {
    return XCore::MulDiv(value, ppi, 96);
}

// Sizing

struct SizeCase {
    const char* name;
    int ppi;
    bool useFrameSize;
    int frameWidth, frameHeight;
    bool resizeEvent; // OnResize asks for 333 x 111
    QSize expected;   // the client, the row's height not included
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomDialogSizing : public CustomDialogTest,
                           public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CustomDialogSizing, GivesTheFormTheClientSize) {
    const SizeCase& c = GetParam();
    // Set before the dialog is constructed, so the frame and form are made at the resolution under
    // test.
    XCore::SetScreenResolution(c.ppi, c.ppi);
    host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
    dialog->SetUseFrameSize(c.useFrameSize);
    // A 0 in either dimension means not given, and the frame's designed length is used for it. 400
    // and 0 at 96 therefore give 400 x 150.
    dialog->SetFrameWidth(c.frameWidth);
    dialog->SetFrameHeight(c.frameHeight);
    if (c.resizeEvent)
        dialog->OnResize = [](host::Object*, int& width, int& height) {
            width = 333;
            height = 111;
        };
    ASSERT_EQ(dialog->Show(), 1);
    // The row's height is read from the live row and not fixed here, then added to the expected
    // size.
    const int row = dialog->CloseFrame()->height();
    EXPECT_GT(row, 0);
    EXPECT_EQ(dialog->Form()->ClientSize(), c.expected + QSize(0, row));
    // The frame fills the client above the row.
    EXPECT_EQ(dialog->ContentFrame()->geometry(),
              QRect(QPoint(0, 0), dialog->Form()->ClientSize() - QSize(0, row)));
    // Setting a size sizes the showing form at once.
    dialog->SetFrameWidth(250);
    // Changing the width sizes the form again and runs OnResize again, so its 333 still wins.
    // Otherwise the new 250 is scaled like the first width.
    EXPECT_EQ(dialog->Form()->ClientSize().width(), c.resizeEvent ? 333 : Scaled(250, c.ppi));
    dialog->Close(1);
}

// Given sizes are lengths at 96 and are scaled too: 400 x 200 at 120 becomes 500 x 250. The 333 x
// 111 from OnResize is expected as it stands, since the handler runs last.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CustomDialogSizing,
    ::testing::Values(
        SizeCase{"FrameDesign", 96, true, 0, 0, false, kFrameDesign},
        SizeCase{"FrameDesignScaled", 120, true, 0, 0, false, {Scaled(300, 120), Scaled(150, 120)}},
        SizeCase{"WidthGivenHeightFromFrame", 96, true, 400, 0, false, {400, 150}},
        SizeCase{"BothGivenScaled", 120, true, 400, 200, false, {500, 250}},
        SizeCase{"ResizeEventHasTheLastWord", 96, true, 400, 0, true, {333, 111}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST_F(CustomDialogTest, WithoutFrameSizeTheFormKeepsItsClient) {
    PickDialog::WithRow = false;
    host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
    dialog->SetUseFrameSize(false);
    ASSERT_EQ(dialog->Show(), 1);
    const QSize client = dialog->Form()->ClientSize();
    // Asks for the sizing directly, to show that even an explicit call leaves the client alone
    // when the frame's size is not used.
    dialog->ResizeForm();
    EXPECT_EQ(dialog->Form()->ClientSize(), client);
    // With a host the form is not sized at all.
    QWidget host;
    dialog->SetHost(&host);
    dialog->SetFrameWidth(480);
    EXPECT_EQ(dialog->Form()->ClientSize(), client);
    // The host widget is declared after the dialog and so is destroyed first. Clearing it here
    // keeps the dialog from holding a widget that is gone.
    dialog->SetHost(nullptr);
    dialog->Close(1);
}

// Positioning

struct PlaceCase {
    const char* name;
    TXDialogPositions flags;
    TXDefaultMonitor monitor;
    QPoint point;
    bool realign; // OnRealign moves 5 right and 5 down
    // The form's top left for its outer size.
    std::function<QPoint(int width, int height)> expected;
    // Set for the offscreen case, which only promises a top below the monitors.
    bool leftKept = false; // only the top is checked
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomDialogPlacement : public CustomDialogTest,
                              public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CustomDialogPlacement, PutsTheFormWhereTheFlagsSay) {
    const PlaceCase& c = GetParam();
    PickDialog::WithRow = false;
    host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
    // A primary monitor with a panel on top, a second one to the right.
    dialog->Facts.Monitors = {{QRect(0, 0, 1000, 800), QRect(0, 40, 1000, 760)},
                              {QRect(1000, 0, 800, 600), QRect(1000, 0, 800, 560)}};
    dialog->SetFrameWidth(200);
    dialog->SetFrameHeight(100);
    dialog->SetPositionFlags(c.flags);
    dialog->SetPositionPoint(c.point);
    dialog->XStyle()->SetDefaultMonitor(c.monitor);
    // A window without a parent, so its geometry is in screen coordinates, the same ones the
    // dialog is placed in.
    QWidget button(nullptr, Qt::Tool);
    button.setGeometry(300, 400, 75, 23);
    dialog->SetReferenceControl(&button);
    if (c.realign)
        dialog->OnRealign = [](host::Object*, int& left, int& top) {
            left += 5;
            top += 5;
        };
    ASSERT_EQ(dialog->Show(), 1);
    ASSERT_EQ(dialog->Form()->ClientSize(), QSize(200, 100));
    const QRect frame = dialog->Form()->frameGeometry();
    // The outer size includes whatever border the platform adds, so it is read from the form and
    // handed to the case's function instead of being written into the table.
    const QPoint expected = c.expected(frame.width(), frame.height());
    if (c.leftKept)
        EXPECT_EQ(frame.top(), expected.y());
    else
        EXPECT_EQ(frame.topLeft(), expected);
    // Neither the limit at the top of the desktop nor a move by OnRealign may be written back into
    // the dialog's point.
    EXPECT_EQ(dialog->PositionPoint(), c.point);
    dialog->Close(1);
}

using Size = std::function<QPoint(int, int)>;
// Centred in the primary work area (0, 40, 1000, 760) or the second one (1000, 0, 800, 560).
const Size kCentredOnPrimary = [](int w, int h) {
    // The 40 is the panel above the work area. An outer size of 200 x 100 gives left 400 and top
    // 40 + 330 = 370.
    return QPoint((1000 - w) / 2, 40 + (760 - h) / 2);
};
const Size kCentredOnSecond = [](int w, int h) {
    // The work area starts at x 1000 and is 560 high, so 200 x 100 gives left 1300 and top 230.
    return QPoint(1000 + (800 - w) / 2, (560 - h) / 2);
};

// With dpControl the point is an offset from the control: its right edge 300 + 75 plus 4 is 379,
// and its bottom 400 + 23 plus 2 is 425. With dpTop the form's bottom goes 3 above the control's
// top, at 397. Offscreen puts the top at 820, 20 below the taller monitor. A bottom at 50 would
// put a form at least 100 high above the desktop, so the top stops at 0, not at the work area's
// 40.
INSTANTIATE_TEST_SUITE_P(
    Places, CustomDialogPlacement,
    ::testing::Values(
        PlaceCase{"CentreOnTheFirstMonitor", dpCenter, dmActiveForm, {}, false, kCentredOnPrimary},
        PlaceCase{"NoFlagsCentreToo", 0, dmPrimary, {}, false, kCentredOnPrimary},
        PlaceCase{"CentreOnTheMonitorOfThePoint",
                  dpCenter,
                  dmDesktop,
                  {1200, 100},
                  false,
                  kCentredOnSecond},
        PlaceCase{"Offscreen",
                  dpOffscreen,
                  dmActiveForm,
                  {},
                  false,
                  [](int, int) { return QPoint(0, 820); },
                  true},
        PlaceCase{"LeftBottomOnThePoint",
                  dpLeft | dpBottom,
                  dmActiveForm,
                  {100, 500},
                  false,
                  [](int, int h) { return QPoint(100, 500 - h); }},
        PlaceCase{"NeverAboveTheDesktop",
                  dpLeft | dpBottom,
                  dmActiveForm,
                  {100, 50},
                  false,
                  [](int, int) { return QPoint(100, 0); }},
        PlaceCase{"RightTopOnThePoint",
                  dpRight | dpTop,
                  dmActiveForm,
                  {900, 70},
                  false,
                  [](int w, int) { return QPoint(900 - w, 70); }},
        // The reference control is at (300, 400), 75 x 23.
        PlaceCase{"BelowRightOfTheControl",
                  dpControl,
                  dmActiveForm,
                  {4, 2},
                  false,
                  [](int, int) { return QPoint(379, 425); }},
        PlaceCase{"AboveTheControlAtItsLeft",
                  dpControl | dpTop | dpLeft,
                  dmActiveForm,
                  {0, 3},
                  false,
                  [](int, int h) { return QPoint(300, 397 - h); }},
        PlaceCase{"RealignHasTheLastWord",
                  dpLeft | dpTop,
                  dmActiveForm,
                  {10, 10},
                  true,
                  [](int, int) { return QPoint(15, 15); }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Showing and closing

TEST_F(CustomDialogTest, RowAndFrameCommandsReachTheDialog) {
    host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
    QList<uint32_t> commands;
    QStringList events;
    dialog->OnCmdClick = [&](host::Object* sender, TXMessageEvent& message) {
        // The frame passes itself as sender, so a recorded command shows that the dialog raised
        // the event again in its own name.
        if (sender == dialog.get())
            commands << message.Msg;
    };
    struct Listener {
        QStringList* Events;
        void Shown(host::Object*) { *Events << "OnShow"; }
        void Hidden(host::Object*) { *Events << "OnHide"; }
    } listener{&events};
    // Binds the handler by the property's name; the assertion stops the test if the name cannot be
    // set.
    ASSERT_TRUE(XCore::SetMethodPropertyByPath(dialog.get(), QStringLiteral("OnShow"),
                                               XCore::TXNotifyMethod(&listener, &Listener::Shown)));
    ASSERT_TRUE(
        XCore::SetMethodPropertyByPath(dialog.get(), QStringLiteral("OnHide"),
                                       XCore::TXNotifyMethod(&listener, &Listener::Hidden)));
    // A QPointer turns null when its widget is destroyed, which is how the test later tells that
    // the frame was really freed.
    QPointer<QWidget> frame;
    WhenModal(dialog.get(), [&, d = dialog.get()] {
        frame = d->ContentFrame();
        EXPECT_EQ(frame->parentWidget(), d->Form());
        EXPECT_EQ(d->CloseFrame()->BoundControl(), frame.data());
        static_cast<PickFrame*>(frame.data())->Command(0x8123);
        d->CloseFrame()->Button(0)->click(); // OK: command 104 "1"
    });
    EXPECT_EQ(dialog->Execute(), 1);
    // Only the frame's command is listed: the click on OK closes the dialog but does not come
    // through OnCmdClick.
    EXPECT_EQ(commands, QList<uint32_t>{0x8123});
    EXPECT_EQ(events, (QStringList{"OnShow", "OnHide"}));
    // The frames go with the form.
    EXPECT_FALSE(dialog->HasForm());
    EXPECT_EQ(dialog->ContentFrame(), nullptr);
    EXPECT_TRUE(frame.isNull());
    // The next showing makes them anew.
    WhenModal(dialog.get(), [d = dialog.get()] { d->Close(2); });
    // The result is the value passed to Close, so 2 shows that nothing of the first showing's 1
    // remains.
    EXPECT_EQ(dialog->Execute(), 2);
    EXPECT_EQ(PickFrame::Alive, 0);
}

TEST_F(CustomDialogTest, AKeptFormTakesItsFramesBackOnEachShowing) {
    host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
    // The form now survives Close, and the frames are detached from it and attached again instead
    // of being freed and remade.
    dialog->SetFreeFormAfterClose(false);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(dialog->Show(), 1);
        EXPECT_TRUE(dialog->IsVisible());
        EXPECT_EQ(dialog->ContentFrame()->parentWidget(), dialog->Form());
        EXPECT_TRUE(dialog->Close(1));
        EXPECT_FALSE(dialog->IsVisible());
        // Between showings the frame has no parent widget, so no parent would delete it; freeing
        // it is left to the dialog.
        EXPECT_EQ(dialog->ContentFrame()->parentWidget(), nullptr);
    }
    // Still one after two rounds, so the second showing reused the first frame.
    EXPECT_EQ(PickFrame::Alive, 1);
    dialog.reset();
    // Lets deletions that were put off until the event loop runs finish before TearDown counts the
    // frames.
    Pump();
}

TEST_F(CustomDialogTest, FreedFromInsideTheModalLoop) {
    // Held by a plain pointer because the dialog is freed inside the callback; an owning holder
    // would free it a second time.
    auto* dialog = host::Construct<PickDialog>();
    QPointer<QWidget> frame;
    WhenModal(dialog, [&] {
        frame = dialog->ContentFrame();
        dialog->Free();
    });
    // The dialog is freed while this call is still running, so it has to return without the
    // object. Its result is not checked, and the pointer must not be used afterwards.
    dialog->Execute();
    Pump();
    EXPECT_TRUE(frame.isNull());
}

// Picture

TEST_F(CustomDialogTest, Picture) {
    FakeLanguage language;
    language.Set(kTextOK, QStringLiteral("OK"));
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
        ASSERT_TRUE(SelectSkin(skin));
        host::Owned<PickDialog> dialog(host::Construct<PickDialog>());
        ASSERT_EQ(dialog->Show(), 1);
        QApplication::processEvents();
        // Clears the focus so that no text cursor or focus mark gets into the picture.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        pictures << ui_testing::RenderPicture(dialog->Form());
        labels << skin;
        // The row sits inside the client, below the frame.
        TXCommandFrame* row = dialog->CloseFrame();
        // bottom() is the last row of pixels inside the frame, so a row directly below starts one
        // higher and passes.
        EXPECT_GE(row->geometry().top(), dialog->ContentFrame()->geometry().bottom());
        EXPECT_LE(row->geometry().bottom(), dialog->Form()->contentsRect().bottom());
        dialog->Close(1);
    }
    // Checks only that a picture was saved, since the result must not be empty; the image is not
    // compared with a stored one.
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                        QStringLiteral("custom_dialog"))
                     .isEmpty());
}

} // namespace
