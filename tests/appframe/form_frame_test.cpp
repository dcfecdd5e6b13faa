// The frame of skinned forms: a form in a style of ours is frameless and paints its caption
// and border, whose parts the hit test tells apart; a form in the system style keeps the
// window manager's frame. Renders both to build/screens/skinned_forms.png.
#include "appframe/controls/align_layout.h"
#include "appframe/controls/graphic_control.h"
#include "appframe/forms/form_kinds.h"
#include "appframe/skin/skin_images.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/form_samples.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QTest>

using namespace XLoom;
using ui_testing::SkinnedTestForm;

namespace {

class FormFrame : public ui_testing::UiTest {};

// One point of the form, counted from its top-left corner with the frame included, and the part it
// must hit on each of the two forms.
struct HitCase {
    const char* name;
    QPoint point;
    TXHitCode sizable;   // on a form that can be sized and maximized
    TXHitCode fixedSize; // on a form of fixed size (no maximize button)
};

class HitTestTable : public ui_testing::UiTest, public ::testing::WithParamInterface<HitCase> {};

// A 400 x 300 form: border 4, caption 30 high, buttons 42 wide from the right.
TEST_P(HitTestTable, TellsBorderCaptionButtonsAndClientApart) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    const HitCase& c = GetParam();
    SkinnedTestForm sizable;
    // Both forms ask for the minimize and maximize buttons, so the fixed size alone makes the
    // difference between the two expected columns.
    sizable.setWindowFlags(sizable.windowFlags() | Qt::WindowMinMaxButtonsHint);
    sizable.resize(400, 300);
    SkinnedTestForm fixed;
    fixed.setWindowFlags(fixed.windowFlags() | Qt::WindowMinMaxButtonsHint);
    fixed.setFixedSize(400, 300);
    // The points of the table are worked out for this border. With another width they would fall
    // on other parts and the failures would mislead.
    ASSERT_EQ(sizable.Frame()->Services()->Frame().BorderWidth, 4);
    EXPECT_EQ(sizable.Frame()->HitTest(c.point), c.sizable);
    EXPECT_EQ(fixed.Frame()->HitTest(c.point), c.fixedSize);
}

// The close button takes the first 42 pixels from the right, maximize the next and minimize the
// third. The points 380, 330 and 290 lie 20, 70 and 110 from the edge, so they hit one each.
// Without a maximize button minimize moves up one place: 330 hits it and 290 falls on the caption.
// A border that cannot size counts as caption, and a corner reaches further along the edge than
// the border is thick, as {12, 2} shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, HitTestTable,
    ::testing::Values(HitCase{"Left", {2, 150}, htLeft, htCaption},
                      HitCase{"Right", {397, 150}, htRight, htCaption},
                      HitCase{"Top", {200, 1}, htTop, htCaption},
                      HitCase{"Bottom", {200, 298}, htBottom, htCaption},
                      HitCase{"TopLeft", {1, 1}, htTopLeft, htCaption},
                      HitCase{"TopLeftAlongTheTop", {12, 2}, htTopLeft, htCaption},
                      HitCase{"TopRight", {398, 10}, htTopRight, htCaption},
                      HitCase{"BottomLeft", {2, 297}, htBottomLeft, htCaption},
                      HitCase{"BottomRight", {398, 298}, htBottomRight, htCaption},
                      HitCase{"Caption", {150, 20}, htCaption, htCaption},
                      HitCase{"Close", {380, 20}, htClose, htClose},
                      HitCase{"Maximize", {330, 20}, htMaxButton, htMinButton},
                      HitCase{"Minimize", {290, 20}, htMinButton, htCaption},
                      HitCase{"Client", {200, 150}, htClient, htClient},
                      HitCase{"JustBelowTheCaption", {200, 34}, htClient, htClient},
                      HitCase{"Outside", {500, 150}, htNowhere, htNowhere}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormFrame, CustomSkinFormIsFramelessWithRoomForItsFrame) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    SkinnedTestForm form;
    EXPECT_TRUE(form.Frame()->IsPainted());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The top margin is the border and the caption together, 4 + 30 = 34; the other sides have the
    // border alone.
    EXPECT_EQ(form.contentsMargins(), QMargins(4, 34, 4, 4));

    // The same form in the system skin keeps the window manager's frame, while the
    // application keeps our style.
    form.ControlSkin()->SetSkinName(SystemStyleName());
    EXPECT_FALSE(form.Frame()->IsPainted());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.contentsMargins(), QMargins(0, 0, 0, 0));
    // The same point would be the top-left corner of a painted frame. Without one the hit test has
    // no border to find and calls it client.
    EXPECT_EQ(form.Frame()->HitTest(QPoint(2, 2)), htClient);
    EXPECT_EQ(StyleRegistry().ActiveStyle()->Name(), ProjectStyleName());
}

// Qt gives a window that customizes its title bar's buttons the window manager's frame
// whatever else it asks, so every border with a caption must still come out frameless under a
// painted frame, and get its title bar back in the system skin.
TEST_F(FormFrame, EveryBorderWithACaptionIsFramelessUnderAPaintedFrame) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    for (TFormBorderStyle style : {bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin}) {
        SCOPED_TRACE(int(style));
        // The form starts in the system skin, so the border's flags are set while no frame is
        // painted and the change of skin has to turn them into a frameless window.
        SkinnedTestForm form(SystemStyleName());
        form.setWindowFlags(BorderWindowFlags(style));
        form.ControlSkin()->SetSkinName(ProjectStyleName());
        ASSERT_TRUE(form.Frame()->IsPainted());
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The painted caption still knows its buttons.
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint),
                  BorderWindowFlags(style).testFlag(Qt::WindowMaximizeButtonHint));
        // Goes back on the same form, to show that the frameless flag is taken off again and the
        // title bar's flag is restored.
        form.ControlSkin()->SetSkinName(SystemStyleName());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowTitleHint));
    }
}

TEST_F(FormFrame, CaptionShowsTheSkinsApplicationPictureWhenTheFormHasNoIcon) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    SkinnedTestForm form;
    // Both pictures are brought to ARGB32 before they are compared, because QImage counts images
    // of different formats as unequal.
    const QImage expected = SkinAppImages()
                                ->FindByName("Application16")
                                ->Data()
                                ->ToImage()
                                .convertToFormat(QImage::Format_ARGB32);
    // Must be read before the form gets an icon of its own further down, since that icon then
    // takes its place.
    const QIcon fallback = form.Frame()->CaptionIcon();
    ASSERT_FALSE(fallback.isNull());
    EXPECT_EQ(fallback.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected);

    // A plain red square, so a single pixel from its middle is enough to tell whose picture the
    // caption shows.
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::red);
    form.setWindowIcon(QIcon(QPixmap::fromImage(own)));
    EXPECT_EQ(form.Frame()->CaptionIcon().pixmap(16, 16).toImage().pixelColor(8, 8),
              QColor(Qt::red));
}

TEST_F(FormFrame, CaptionButtonsCloseAndMaximize) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    SkinnedTestForm form;
    form.setWindowFlags(form.windowFlags() | Qt::WindowMinMaxButtonsHint);
    form.resize(400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The points hold for a form 400 wide, as in the hit test's table. While the form is maximized
    // they no longer fit.
    const QPoint maximize(330, 20), close(380, 20);
    QTest::mouseClick(&form, Qt::LeftButton, {}, maximize);
    EXPECT_TRUE(form.isMaximized());
    // The maximized form has another width and the button has moved with its right edge, so its
    // place is asked of the style for the present size and state.
    QTest::mouseClick(&form, Qt::LeftButton, {},
                      form.Frame()
                          ->Services()
                          ->CaptionButtonRect(form.rect(), TXCaptionButton::Maximize,
                                              form.Frame()->CaptionState())
                          .center());
    EXPECT_FALSE(form.isMaximized());
    // Pressed on one button and released elsewhere does nothing.
    QTest::mousePress(&form, Qt::LeftButton, {}, close);
    // The release lands on the bare caption. The form must stay open, and the press must leave
    // nothing behind that spoils the full click after it.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(&form, Qt::LeftButton, {}, close);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormFrame, RenderedCaptionIsInTheStylesCaptionColour) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    SkinnedTestForm form;
    form.setWindowTitle("Probe");
    form.resize(300, 200);
    const QImage picture = ui_testing::RenderPicture(&form);
    const TXFrameLook& look = form.Frame()->Services()->Frame();
    // The caption spans the rows from 4 to 33, so row 8 lies inside it. The form may or may not be
    // the active window when it is drawn, so either caption colour will do.
    const QColor caption = picture.pixelColor(150, 8);
    EXPECT_TRUE(caption == look.CaptionActive || caption == look.CaptionInactive)
        << caption.name().toStdString();
    // Halfway down the form there is only empty client area, which shows the window colour of the
    // style's palette.
    EXPECT_EQ(picture.pixelColor(150, 100), ProjectStylePalette().color(QPalette::Window));
}

// Has both skins on screen in one application: the second form names the system skin for itself
// while the project style stays the active one.
TEST_F(FormFrame, SampleFormsSideBySide) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    SkinnedTestForm project;
    ui_testing::FillSampleForm(&project);
    SkinnedTestForm system(SystemStyleName());
    ui_testing::FillSampleForm(&system);
    project.show();
    system.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&project));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&system));
    // Activated only after both forms are exposed, since the one shown last may take the
    // activation. The events are then handled so that the caption is repainted before the pictures
    // are taken.
    project.activateWindow();
    QApplication::processEvents();
    const QString path = ui_testing::SaveScreen(
        ui_testing::SideBySide(
            {ui_testing::RenderPicture(&system), ui_testing::RenderPicture(&project)},
            {"\"Windows\" skin (client area; the window manager draws the frame)",
             "Project skin \"" + ProjectStyleName() + "\""}),
        "skinned_forms");
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
