// Buttons: the draw states, the check box's caption geometry, the focus-loss notification,
// the split button's drop-down, and the default and cancel buttons of a dialog.
#include "appframe/controls/buttons.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/form_metrics.h"
#include "core/messaging/aspects.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace XLoom;

namespace {

template <typename T> using Owned = host::Owned<T>;

// The control is built without an owning component, with the widget only as its Qt parent. Callers
// declare the result after the parent, so it is destroyed first; the other way round the parent
// would delete its child while the handle still held it.
template <typename T> Owned<T> Make(const QString& caption, QWidget* parent) {
    Owned<T> control(host::Construct<T>(nullptr, parent));
    control->SetCaption(caption);
    return control;
}

struct PushCase {
    const char* name;
    bool enabled, pressed, hot, focused;
    TXPushElement expected;
};

class PushElementTable : public ::testing::TestWithParam<PushCase> {};

// The element is the first that applies in the order pressed, hot, focused, normal. The rows leave
// the weaker flags set to show this: PressedOverHot has all four flags on and still gives Pressed,
// and HotOverFocused keeps the focus flag but gives Hot.
TEST_P(PushElementTable, FirstMatchWins) {
    const PushCase& c = GetParam();
    EXPECT_EQ(PushButtonElement(c.enabled, c.pressed, c.hot, c.focused), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, PushElementTable,
    ::testing::Values(PushCase{"PressedOverHot", true, true, true, true, TXPushElement::Pressed},
                      PushCase{"HotOverFocused", true, false, true, true, TXPushElement::Hot},
                      PushCase{"FocusedIsDefaulted", true, false, false, true,
                               TXPushElement::Defaulted},
                      PushCase{"Normal", true, false, false, false, TXPushElement::Normal},
                      PushCase{"Disabled", false, false, false, false, TXPushElement::Disabled}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return info.param.name; });

// One call of CheckButtonElement: the kind and check state mostly decide the mark, the three flags
// the phase. The expected element is a pair of mark and phase.
struct CheckCase {
    const char* name;
    TXCheckKind kind;
    Qt::CheckState state;
    bool enabled, pressed, inside;
    TXCheckElement expected;
};

class CheckElementTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckElementTable, MapsStateAndMouse) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(CheckButtonElement(c.kind, c.state, c.enabled, c.pressed, c.inside), c.expected);
}

constexpr auto kBox = TXCheckKind::CheckBox;
constexpr auto kRadio = TXCheckKind::RadioButton;

// Disabled wins over a press with the mouse inside. A press counts only while the mouse is inside:
// the same press with inside false falls back to Normal. Kind matters only for the partial state
// here: with equal flags (enabled, not pressed, inside) the box becomes Mixed and Hot, the radio
// button DontCare and Normal, so a grayed radio button shows no hot phase.
INSTANTIATE_TEST_SUITE_P(
    States, CheckElementTable,
    ::testing::Values(CheckCase{"DisabledChecked",
                                kBox,
                                Qt::Checked,
                                false,
                                true,
                                true,
                                {TXCheckMark::Checked, TXCheckPhase::Disabled}},
                      CheckCase{"PressedInside",
                                kBox,
                                Qt::Unchecked,
                                true,
                                true,
                                true,
                                {TXCheckMark::Unchecked, TXCheckPhase::Pressed}},
                      CheckCase{"PressedOutsideIsNormal",
                                kBox,
                                Qt::Unchecked,
                                true,
                                true,
                                false,
                                {TXCheckMark::Unchecked, TXCheckPhase::Normal}},
                      CheckCase{"HotInside",
                                kRadio,
                                Qt::Checked,
                                true,
                                false,
                                true,
                                {TXCheckMark::Checked, TXCheckPhase::Hot}},
                      CheckCase{"GrayedBoxIsMixed",
                                kBox,
                                Qt::PartiallyChecked,
                                true,
                                false,
                                true,
                                {TXCheckMark::Mixed, TXCheckPhase::Hot}},
                      CheckCase{"GrayedRadioIsDontCare",
                                kRadio,
                                Qt::PartiallyChecked,
                                true,
                                false,
                                true,
                                {TXCheckMark::DontCare, TXCheckPhase::Normal}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

struct CaptionCase {
    const char* name;
    bool boxOnRight, rightToLeft;
    int left;  // -1: not checked
    int right; // -1: not checked
};

class CheckCaptionTable : public ::testing::TestWithParam<CaptionCase> {};

// Only the edge of the caption that faces a fixed distance is checked, since the other edge
// depends on the text's width in the font at hand. The vertical place is computed from the
// returned height for the same reason.
TEST_P(CheckCaptionTable, PlacesTheCaptionBesideTheBox) {
    const CaptionCase& c = GetParam();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const QRect r = CheckCaptionRect(m, QStringLiteral("Pictures"), QSize(200, 21), c.boxOnRight,
                                     c.rightToLeft);
    // Centred with integer division, so an odd remainder goes below the text: a caption 14 pixels
    // high in the 21 pixel control starts at 3 and leaves 4 underneath.
    EXPECT_EQ(r.top(), (21 - r.height()) / 2);
    if (c.left >= 0) {
        EXPECT_EQ(r.left(), c.left);
    }
    if (c.right >= 0) {
        // QRect::right() is the last column inside the rectangle, so one is added to compare with
        // the edge just past it.
        EXPECT_EQ(r.right() + 1, c.right);
    }
}

// With the box on the left the caption starts at 18. With the box on the right, the reading
// direction decides: right to left, the caption ends at 200 - 18 = 182, against the box; left to
// right, it stays at the far side and starts at 3.
INSTANTIATE_TEST_SUITE_P(
    Sides, CheckCaptionTable,
    ::testing::Values(CaptionCase{"BoxLeft", false, false, 18, -1},
                      CaptionCase{"BoxRightReadingRightToLeft", true, true, -1, 200 - 18},
                      CaptionCase{"BoxRightByChoice", true, false, 3, -1}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

// Counts the focus-changed notifications of a control.
struct FocusLog {
    int count = 0;
    // The log is subscribed for all notifications, so other aspects arrive here too; the cast
    // gives null for them and they are not counted.
    void Notify(XCore::IXNotification* n) {
        if (XCore::AspectOf<XCore::TXFocusChangedAspect>(n))
            ++count;
    }
};

class Buttons : public ui_testing::UiTest {};

// Moves the focus with a real Tab key in an active window, whereas FocusOutTable sends the bare
// event. The count covers everything since the subscription, so showing the form and giving the
// first button the focus must add nothing to it.
TEST_F(Buttons, LeavingWithTabTellsTheSkinsSubscribersOnce) {
    QDialog form;
    Owned<TXButton> first = Make<TXButton>("First", &form);
    Owned<TXButton> second = Make<TXButton>("Second", &form);
    second->move(0, 40);
    FocusLog log;
    first->AddObserverForAll(XCore::TXNotifyEvent(&log, &FocusLog::Notify));
    form.show();
    form.activateWindow();
    // A widget reports hasFocus() only while its window is active, and activation arrives
    // asynchronously on many platforms, so without this wait the focus checks below could fail at
    // random.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(log.count, 1);
}

struct FocusCase {
    const char* name;
    Qt::FocusReason reason;
    int notifications;
};

// UiTest already brings the test base class, so the parameter is mixed in through
// WithParamInterface; TestWithParam would add a second testing::Test base.
class FocusOutTable : public ui_testing::UiTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusOutTable, OnlyLeavingWithinTheWindowCounts) {
    const FocusCase& c = GetParam();
    Owned<TXButton> button = Make<TXButton>("OK", nullptr);
    FocusLog log;
    button->AddObserverForAll(XCore::TXNotifyEvent(&log, &FocusLog::Notify));
    // The event goes straight to the button, so no window has to be shown or active and the focus
    // reason is the only thing that varies.
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QCoreApplication::sendEvent(button.get(), &out);
    EXPECT_EQ(log.count, c.notifications);
}

// The split is by where the focus goes: Tab and mouse move it to another control, while a
// deactivated window or an opened popup takes it only for a time, and the control is still the one
// its window will return to.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FocusOutTable,
    ::testing::Values(FocusCase{"Tab", Qt::TabFocusReason, 1},
                      FocusCase{"Mouse", Qt::MouseFocusReason, 1},
                      FocusCase{"WindowDeactivated", Qt::ActiveWindowFocusReason, 0},
                      FocusCase{"MenuOpened", Qt::PopupFocusReason, 0}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

struct SplitCase {
    const char* name;
    TXButtonStyle style;
    int pressX; // from the right edge
    bool menuOpens;
    int clicks;
};

// "Check all" as a button of Style with a two-entry menu, shown, its clicks counted.
struct ButtonWithMenu {
    // The body runs after the member initialisers, so the button already exists with its caption.
    // The click handler captures this, which ties the connection to the object staying in place.
    explicit ButtonWithMenu(TXButtonStyle style) {
        parent.resize(200, 60);
        button->setGeometry(10, 10, 120, 25);
        first = menu.addAction("Check pictures");
        menu.addAction("Check videos");
        button->SetStyle(style);
        button->SetDropDownMenu(&menu);
        QObject::connect(button.get(), &QPushButton::clicked, [this] { ++clicks; });
        parent.show();
    }
    // The order of the members matters: the button is built with the address of parent, which must
    // be constructed before it. On the way out the menu goes first, then the button, then the
    // parent, so the button is gone before its Qt parent deletes its children.
    QWidget parent;
    Owned<TXButton> button = Make<TXButton>("Check all", &parent);
    QMenu menu;
    QAction* first = nullptr;
    int clicks = 0;
};

class SplitTable : public ui_testing::UiTest, public ::testing::WithParamInterface<SplitCase> {};

// The checks after the click run while the menu is still open, so the drop-down must be shown
// without blocking; a menu run in its own loop would keep mouseClick from returning.
TEST_P(SplitTable, TheZoneDropsTheMenuDownWithoutAClick) {
    const SplitCase& c = GetParam();
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    ButtonWithMenu split(c.style);
    // The table counts from the right edge, because the zone sticks to it. On the 120 pixel wide
    // button, 5 becomes x = 115, 15 becomes 105 and 17 becomes 103; y = 12 is the middle row of
    // 25.
    QTest::mouseClick(split.button.get(), Qt::LeftButton, {}, QPoint(120 - c.pressX, 12));
    EXPECT_EQ(split.menu.isVisible(), c.menuOpens);
    EXPECT_EQ(split.button->DropDownOpen(), c.menuOpens);
    EXPECT_EQ(split.clicks, c.clicks);
    // Hiding the menu directly, not through the button, must still clear the button's open state.
    // For the rows where it never opened this changes nothing.
    split.menu.hide();
    EXPECT_FALSE(split.button->DropDownOpen());
}

// The two middle rows fence in the left border of the zone: 15 pixels from the right edge drops
// the menu down and gives no click, 17 pixels clicks and leaves the menu shut. The last row has a
// menu set too, but in the plain style a press at the same spot as the first row is an ordinary
// click.
INSTANTIATE_TEST_SUITE_P(
    Presses, SplitTable,
    ::testing::Values(SplitCase{"InTheZone", bsSplitButton, 5, true, 0},
                      SplitCase{"AtTheZonesEdge", bsSplitButton, 15, true, 0},
                      SplitCase{"LeftOfTheZone", bsSplitButton, 17, false, 1},
                      SplitCase{"PlainButtonClicks", bsPushButton, 5, false, 1}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

struct DropKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool menuOpens;
};

class SplitKeyTable : public ui_testing::UiTest,
                      public ::testing::WithParamInterface<DropKeyCase> {};

// The keys that open a combo box's list open a split button's menu, its first entry marked
// so that the arrows go on from it; other keys leave the menu shut and the button unclicked.
TEST_P(SplitKeyTable, TheComboKeysOpenTheMenu) {
    const DropKeyCase& c = GetParam();
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    ButtonWithMenu split(bsSplitButton);
    split.button->setFocus();
    QTest::keyClick(split.button.get(), c.key, c.modifiers);
    EXPECT_EQ(split.menu.isVisible(), c.menuOpens);
    // A menu that is shut has no active entry, so the expected pointer is null for the keys that
    // do nothing.
    EXPECT_EQ(split.menu.activeAction(), c.menuOpens ? split.first : nullptr);
    EXPECT_EQ(split.clicks, 0);
    split.menu.hide();
}

// The modifier is part of the match, not ignored: Down opens alone or with Alt but not with Ctrl,
// and F4 opens only without Alt, since Alt+F4 is commonly the key that closes the window.
INSTANTIATE_TEST_SUITE_P(
    Keys, SplitKeyTable,
    ::testing::Values(DropKeyCase{"AltDown", Qt::Key_Down, Qt::AltModifier, true},
                      DropKeyCase{"AltUp", Qt::Key_Up, Qt::AltModifier, true},
                      DropKeyCase{"F4", Qt::Key_F4, Qt::NoModifier, true},
                      DropKeyCase{"Down", Qt::Key_Down, Qt::NoModifier, true},
                      DropKeyCase{"CtrlDown", Qt::Key_Down, Qt::ControlModifier, false},
                      DropKeyCase{"AltF4", Qt::Key_F4, Qt::AltModifier, false}),
    [](const ::testing::TestParamInfo<DropKeyCase>& info) { return info.param.name; });

TEST_F(Buttons, SystemSkinLeavesThePaintingToQt) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    QWidget parent;
    Owned<TXButton> ours = Make<TXButton>("Next", &parent);
    Owned<TXCheckBox> ourBox = Make<TXCheckBox>("Pictures", &parent);
    QPushButton qt("Next", &parent);
    QCheckBox qtBox("Pictures", &parent);
    // All four take one size because images of different sizes never compare equal: the inequality
    // below would then hold for the wrong reason and the equalities could not hold at all.
    for (QWidget* w : {static_cast<QWidget*>(ours.get()), static_cast<QWidget*>(&qt),
                       static_cast<QWidget*>(ourBox.get()), static_cast<QWidget*>(&qtBox)})
        w->resize(100, 25);
    // The plain Qt widgets have no skin to switch, so the system style is applied to them by hand
    // to serve as the reference pictures.
    StyleRegistry().SystemStyle()->ApplyTo(&qt);
    StyleRegistry().SystemStyle()->ApplyTo(&qtBox);
    // Auto-default is passed to the style as a feature of the button and may change how it is
    // drawn. The plain button's parent is no dialog, so its own flag is off; ours must match for a
    // comparison pixel by pixel.
    ours->setAutoDefault(false);
    // The project skin paints through its own services...
    EXPECT_NE(ui_testing::RenderWidget(ours.get()), ui_testing::RenderWidget(&qt));
    // ...the system skin leaves the painting to Qt.
    ours->Skin()->SetSkinName(SystemStyleName());
    ourBox->Skin()->SetSkinName(SystemStyleName());
    EXPECT_EQ(ui_testing::RenderWidget(ours.get()), ui_testing::RenderWidget(&qt));
    EXPECT_EQ(ui_testing::RenderWidget(ourBox.get()), ui_testing::RenderWidget(&qtBox));
}

// The caption is empty so that no letter can put the font colour on the sampled pixels. All
// columns are counted from the right edge, as the zone keeps its place there when the button
// grows.
TEST_F(Buttons, SplitZoneShowsSeparatorAndArrow) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    Owned<TXButton> button = Make<TXButton>("", nullptr);
    button->resize(100, 24);
    button->SetStyle(bsSplitButton);
    const QImage picture = ui_testing::RenderWidget(button.get());
    const TXStyleServices* services = button->Skin()->Services();
    const QColor font = button->palette().color(QPalette::ButtonText);
    // The arrow's tip at the middle row, its widest stroke three rows above.
    EXPECT_EQ(picture.pixelColor(100 - 8, 24 / 2 + 1), font);
    // The top stroke is sampled at its two ends, x = 89 and x = 95, three columns either side of
    // the tip at x = 92. The pixel at 96 must be free, which pins the right end of the stroke.
    EXPECT_EQ(picture.pixelColor(100 - 11, 24 / 2 - 2), font);
    EXPECT_EQ(picture.pixelColor(100 - 5, 24 / 2 - 2), font);
    EXPECT_NE(picture.pixelColor(100 - 4, 24 / 2 - 2), font);
    // The separator is a shadow column at x = 85 with a highlight column to its right. The shadow
    // stands 15 pixels from the right edge, the same distance that AtTheZonesEdge presses.
    EXPECT_EQ(picture.pixelColor(100 - 15, 12), services->SystemColor(clBtnShadow));
    EXPECT_EQ(picture.pixelColor(100 - 14, 12), services->SystemColor(clBtnHighlight));
}

// The bounding box of the pixels where two pictures of one size differ.
QRect DifferenceBox(const QImage& a, const QImage& b) {
    // Starts null, and uniting a null rectangle with another gives the other, so the first
    // differing pixel founds the box. Differences at (3, 4) and (10, 6) give left 3, top 4, 8 wide
    // and 3 high; equal pictures leave it empty. The loops take their limits from the first
    // picture, so both must have the same size.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Renders the same button after each single change, so that the difference of two pictures
// isolates one part: bare against titled gives the title, titled against noted the note. This
// needs the size to stay fixed throughout.
TEST_F(Buttons, CommandLinkDrawsTheGlyphTitleAndNoteInTheirPlaces) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    Owned<TXButton> button = Make<TXButton>("", nullptr);
    button->SetStyle(bsCommandLink);
    button->resize(320, 80);
    const QImage bare = ui_testing::RenderWidget(button.get());
    button->SetCaption(QStringLiteral("Restore"));
    const QImage titled = ui_testing::RenderWidget(button.get());
    button->SetCommandLinkHint(QStringLiteral("Copies the chosen files to a folder"));
    const QImage noted = ui_testing::RenderWidget(button.get());

    // Without an icon the title starts right of the glyph's column, 15 pixels down.
    const QRect title = DifferenceBox(bare, titled);
    EXPECT_GE(title.left(), 35 + 5);
    EXPECT_GE(title.top(), 15);
    // The note stands under the title.
    const QRect note = DifferenceBox(titled, noted);
    // An empty box has meaningless edges, so the place of the note is checked only once it is
    // known to be drawn.
    ASSERT_FALSE(note.isEmpty());
    EXPECT_GT(note.top(), title.bottom());
    EXPECT_NEAR(note.left(), title.left(), 2); // the letters' side bearings differ
    EXPECT_GE(button->sizeHint().height(), note.bottom());

    // The arrow glyph's shaft, in the link colour; an icon takes its place.
    const QPoint shaft(12, kCommandLinkGlyphRect.center().y());
    const QColor link = button->palette().color(QPalette::Link);
    EXPECT_EQ(noted.pixelColor(shaft), link);
    QPixmap red(16, 16);
    red.fill(Qt::red);
    button->setIcon(QIcon(red));
    button->setIconSize(QSize(16, 16));
    const QImage withIcon = ui_testing::RenderWidget(button.get());
    EXPECT_EQ(withIcon.pixelColor(shaft), QColor(Qt::red));
    // The title alone starts at 40 or beyond, so a difference left of 35 can only come from the
    // icon standing in the glyph's column.
    EXPECT_LT(DifferenceBox(bare, withIcon).left(), 35);
}

// The keys go to the line edit, not to a button, and reach the dialog because the edit lets Return
// and Escape through. Each button's modal result then ends the dialog.
TEST_F(Buttons, EnterClicksTheDefaultAndEscapeTheCancelButton) {
    QDialog form;
    QLineEdit edit(&form);
    Owned<TXButton> ok = Make<TXButton>("OK", &form);
    Owned<TXButton> cancel = Make<TXButton>("Cancel", &form);
    ok->move(0, 40);
    cancel->move(100, 40);
    ok->SetDefault(true);
    ok->SetModalResult(1);
    cancel->SetCancel(true);
    cancel->SetModalResult(2);
    int cancelClicks = 0;
    QObject::connect(cancel.get(), &QPushButton::clicked, [&cancelClicks] { ++cancelClicks; });

    // The click count is a running total, so the order of the rounds matters: Return leaves it at
    // 0, Escape brings it to 1. Result 2 also tells the cancel button's click from Qt's own
    // handling of Escape, which rejects the dialog with 0.
    for (auto [key, result, clicks] :
         {std::tuple{Qt::Key_Return, 1, 0}, std::tuple{Qt::Key_Escape, 2, 1}}) {
        // The same form is used for both rounds; without the reset the second would start with the
        // 1 left by the first.
        form.setResult(0);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit.setFocus();
        QTest::keyClick(&edit, key);
        EXPECT_EQ(form.result(), result);
        EXPECT_EQ(cancelClicks, clicks);
        EXPECT_FALSE(form.isVisible());
    }
}

} // namespace
