// Panels: the group panel's roll-up, check and select rules, the client rectangle of the
// group box, window regions from a form's controls and border strips, and bevels checked on
// their pixels.
#include "appframe/controls/borders.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/color_shades.h"
#include "appframe/controls/control_regions.h"
#include "appframe/controls/panels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/message_event.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace XLoom;

namespace {

template <typename T> using Owned = host::Owned<T>;

// The object gets no owner component, only a Qt parent, and the Owned pointer frees it. Declare a
// parent form before the pointer: the control then goes first and takes itself off the form, which
// would otherwise delete it a second time.
template <typename T> Owned<T> Make(QWidget* parent = nullptr) {
    return Owned<T>(host::Construct<T>(nullptr, parent));
}

// The rectangles of a QRegion do not overlap, so the sum counts every pixel once. Two squares of
// 10 by 10 that share 5 columns give 150, not 200.
int Area(const QRegion& region) {
    int area = 0;
    for (const QRect& r : region)
        area += r.width() * r.height();
    return area;
}

// Group panel

struct GroupCase {
    const char* name;
    // Runs on a shown panel of 200 by 120 that is rolled out, unchecked and not selected.
    std::function<void(TXGroupPanel&)> act;
    int height, fullHeight;
    bool rolledUp;
    // The events in the order they were fired, joined by commas; empty when the act must stay
    // silent.
    const char* events;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupPanelTable : public ui_testing::UiTest,
                        public ::testing::WithParamInterface<GroupCase> {};

// The handlers are attached after the first resize, so the list holds what the act caused and
// nothing from the preparation. The title bar keeps its own view of the state, which must agree
// with the panel's at the end.
TEST_P(GroupPanelTable, HeightsAndEvents) {
    const GroupCase& c = GetParam();
    QWidget form;
    form.resize(300, 300);
    form.show();
    Owned<TXGroupPanel> panel = Make<TXGroupPanel>(&form);
    panel->show();
    panel->resize(200, 120);
    QStringList events;
    panel->OnSelect = [&](host::Object*) { events << "select"; };
    panel->OnDeselect = [&](host::Object*) { events << "deselect"; };
    panel->OnCheckChanged = [&](host::Object*) { events << "check"; };
    panel->OnRollUpChanged = [&](host::Object*) { events << "roll"; };
    c.act(*panel);
    EXPECT_EQ(panel->height(), c.height);
    EXPECT_EQ(panel->FullHeight(), c.fullHeight);
    EXPECT_EQ(panel->RollUpState(), c.rolledUp);
    EXPECT_EQ(events.join(',').toStdString(), c.events);
    EXPECT_EQ(panel->ToolPanel()->ShowsRolledUp(), c.rolledUp);
}

// The height of a rolled-up group panel and also the least height of an open one. It counts as
// part of the full height: 50 below the title makes 71.
const int kTitle = 21;

// Height and full height are two values: they are equal while the panel is open, and the full
// height is kept while it is rolled up. An event is expected for a real change of state, so
// setting the same state again adds nothing to the list.
INSTANTIATE_TEST_SUITE_P(
    Rules, GroupPanelTable,
    ::testing::Values(
        GroupCase{"RollUpShrinksToTheTitle", [](TXGroupPanel& p) { p.SetRollUpState(true); },
                  kTitle, 120, true, "roll"},
        GroupCase{"RollOutRestoresTheHeightNeverSet",
                  [](TXGroupPanel& p) {
                      p.SetRollUpState(true);
                      p.SetRollUpState(false);
                  },
                  120, 120, false, "roll,roll"},
        GroupCase{"ResizeWhileRolledUpKeepsFullHeight",
                  [](TXGroupPanel& p) {
                      // The resize to 60 arrives while the panel is rolled up and must not be
                      // taken as the new full height; rolling out brings back 120.
                      p.SetRollUpState(true);
                      p.resize(200, 60);
                      p.SetRollUpState(false);
                  },
                  120, 120, false, "roll,roll"},
        GroupCase{"ResizeWhileRolledOutFollows", [](TXGroupPanel& p) { p.resize(200, 90); }, 90, 90,
                  false, ""},
        GroupCase{"NeverLowerThanTheTitle", [](TXGroupPanel& p) { p.resize(200, 5); }, kTitle,
                  kTitle, false, ""},
        GroupCase{"FullHeightWhileRolledUpWaits",
                  [](TXGroupPanel& p) {
                      // The new full height is stored at once, but the panel stays at 21 until it
                      // is rolled out.
                      p.SetRollUpState(true);
                      p.SetFullHeight(150);
                  },
                  kTitle, 150, true, "roll"},
        GroupCase{"FullHeightBelowTitle", [](TXGroupPanel& p) { p.SetFullHeightBelowTitle(50); },
                  50 + kTitle, 50 + kTitle, false, ""},
        GroupCase{"RollingToTheSameStateFiresNothing",
                  [](TXGroupPanel& p) { p.SetRollUpState(false); }, 120, 120, false, ""},
        GroupCase{"CheckedTwiceFiresOnce",
                  [](TXGroupPanel& p) {
                      p.SetChecked(true);
                      p.SetChecked(true);
                  },
                  120, 120, false, "check"},
        GroupCase{"SelectedThenDeselected",
                  [](TXGroupPanel& p) {
                      // The second call finds the panel already selected and fires nothing, so one
                      // select and one deselect remain.
                      p.SetSelected(true);
                      p.SetSelected(true);
                      p.SetSelected(false);
                  },
                  120, 120, false, "select,deselect"},
        GroupCase{"TitleClickSelects",
                  [](TXGroupPanel& p) {
                      // The point (60, 10) lies on the bare title bar: the check box is hidden and
                      // the roll button starts at x 179 in a bar 198 wide.
                      QTest::mouseClick(p.ToolPanel(), Qt::LeftButton, {}, QPoint(60, 10));
                  },
                  120, 120, false, "select"},
        GroupCase{"TitleDoubleClickRollsUp",
                  [](TXGroupPanel& p) {
                      // The same spot as the single click, but here the expected list holds the
                      // roll alone.
                      QTest::mouseDClick(p.ToolPanel(), Qt::LeftButton, {}, QPoint(60, 10));
                  },
                  kTitle, 120, true, "roll"},
        GroupCase{"RollButtonRollsUp",
                  [](TXGroupPanel& p) { p.ToolPanel()->RollButton()->click(); }, kTitle, 120, true,
                  "roll"},
        GroupCase{"TitleCheckBoxChecks",
                  [](TXGroupPanel& p) {
                      // The title starts with its check box hidden, so it is switched on first.
                      // The click must reach the panel's own check state and fire its event.
                      p.SetShowCheckBox(true);
                      p.ToolPanel()->CheckBox()->click();
                  },
                  120, 120, false, "check"}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

class Panels : public ui_testing::UiTest {};

// Pins the geometry of the title bar. In a panel of 200 the bar is 198 wide, so the roll button of
// 17 stands at x 179, 2 pixels from the right end.
TEST_F(Panels, GroupPanelTitleBarLayout) {
    QWidget form;
    form.resize(300, 300);
    form.show();
    Owned<TXGroupPanel> panel = Make<TXGroupPanel>(&form);
    panel->show();
    panel->resize(200, 100);
    TXGroupToolPanel* title = panel->ToolPanel();
    EXPECT_EQ(title->Name(), QStringLiteral("SubPanel"));
    EXPECT_EQ(title->width(), 200 - 2); // inside the raised bevel of 1
    EXPECT_EQ(title->y(), 1);
    EXPECT_TRUE(title->CheckBox()->isHidden());
    EXPECT_EQ(title->RollButton()->geometry(), QRect(title->width() - 17 - 2, 2, 17, 17));
    // QRect::right() is the last pixel inside, so the 1 steps to the first pixel after the check
    // box and the 4 is the gap before the caption. This holds although the check box is hidden.
    EXPECT_EQ(title->TitleBorder()->Left(), title->CheckBox()->geometry().right() + 1 + 4);
    EXPECT_EQ(title->CheckBox()->width(), title->CheckBox()->height());

    // This kind has a title bar of height 0, so rolling it up leaves no height at all, where a
    // normal group panel keeps 21.
    Owned<TXISingleGroupPanel> single = Make<TXISingleGroupPanel>(&form);
    single->resize(200, 100);
    EXPECT_EQ(single->TitleBar()->height(), 0);
    single->SetRollUpState(true);
    EXPECT_EQ(single->height(), 0);
}

// Group box client rectangle

struct ClientCase {
    const char* name;
    TXFrameStyle style;
    bool ctl3D;
    QMargins insetsBeyondText; // left, top (added to the text height), right, bottom
    // Whether the top inset also includes the height of the caption's font. The height is measured
    // at run time, because it differs from one system to another.
    bool topByText;
};

void PrintTo(const ClientCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientRectTable : public ui_testing::UiTest,
                        public ::testing::WithParamInterface<ClientCase> {};

// Checks the same rectangle twice, first as the box calculates it and then as a control aligned to
// the client area receives it. If the two drift apart, the layout has stopped asking the box.
TEST_P(ClientRectTable, FrameStyleInsets) {
    const ClientCase& c = GetParam();
    Owned<TXGroupBox> box = Make<TXGroupBox>();
    box->SetFrameStyle(c.style);
    box->SetCtl3D(c.ctl3D);
    const int h = c.topByText ? QFontMetrics(box->font()).height() : 0;
    const QRect client = box->AdjustClientRect(QRect(0, 0, 185, 105));
    // Both corners are given as the last pixel inside, so 185 by 105 ends at (184, 104). With the
    // 3D group box the client area runs from (2, h + 2) to (182, 102).
    EXPECT_EQ(client,
              QRect(QPoint(c.insetsBeyondText.left(), h + c.insetsBeyondText.top()),
                    QPoint(184 - c.insetsBeyondText.right(), 104 - c.insetsBeyondText.bottom())));
    // The align layout places the controls inside it.
    auto* inside = Make<TXPanel>(box.get()).release();
    inside->SetAlign(alClient);
    // The align is set before this resize, which makes the layout place the panel.
    box->resize(185, 105);
    EXPECT_EQ(inside->geometry(), client);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ClientRectTable,
    ::testing::Values(ClientCase{"GroupBox3D", xfsGroupBox, true, QMargins(2, 2, 2, 2), true},
                      ClientCase{"GroupBoxFlat", xfsGroupBox, false, QMargins(1, 1, 1, 1), true},
                      ClientCase{"Divider", xfsDivider, true, QMargins(0, 1, 0, 0), true},
                      ClientCase{"None", xfsNone, true, QMargins(0, 0, 0, 0), false}),
    [](const ::testing::TestParamInfo<ClientCase>& info) { return info.param.name; });

// Regions

struct RegionCase {
    const char* name;
    // Puts the controls on an empty form of 300 by 200 that is never shown.
    std::function<void(QWidget& form)> build;
    bool rounded;
    QRect bounds;
    // The number of pixels in the region. It reveals missing corners or a double count that the
    // bounding rectangle cannot show.
    int area;
    QList<QPoint> outside; // pixels cut away
};

void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlRegionTable : public ui_testing::UiTest,
                           public ::testing::WithParamInterface<RegionCase> {};

// Returns the panel so that a case can hide it or put further panels on it. The bounds are
// relative to the given widget, which may itself be a skin panel.
TXSkinPanel* AddSkinPanel(QWidget& form, const QRect& bounds, TXControlRgnType type) {
    auto* panel = host::Construct<TXSkinPanel>(static_cast<host::Component*>(nullptr), &form);
    panel->setGeometry(bounds);
    panel->SetRgnType(type);
    return panel;
}

TEST_P(ControlRegionTable, BoundsAreaAndCorners) {
    const RegionCase& c = GetParam();
    QWidget form;
    form.resize(300, 200);
    c.build(form);
    const QRegion region = BuildControlRegion(&form, c.rounded, false);
    EXPECT_EQ(region.boundingRect(), c.bounds);
    EXPECT_EQ(Area(region), c.area);
    for (const QPoint& p : c.outside)
        EXPECT_FALSE(region.contains(p)) << p.x() << "," << p.y();
    for (QObject* child : form.children())
        if (auto* object = dynamic_cast<host::Object*>(child))
            object->Free();
}

// A rounded region is one pixel wider and higher than its control and lacks its four corner
// pixels: 50 by 30 at (10, 20) becomes 51 * 31 - 4 = 1577 pixels, with corners at x 10 and 60 and
// y 20 and 50. The flag matters for rgnAlphaRect; rgnRect stays square even with it, and a plain
// widget is rounded even without it.
INSTANTIATE_TEST_SUITE_P(
    Children, ControlRegionTable,
    ::testing::Values(
        RegionCase{"RectPanelIsItsRectangle",
                   [](QWidget& f) { AddSkinPanel(f, QRect(10, 20, 50, 30), rgnRect); },
                   true,
                   QRect(10, 20, 50, 30),
                   50 * 30,
                   {}},
        RegionCase{"HiddenChildrenAddNothing",
                   [](QWidget& f) {
                       AddSkinPanel(f, QRect(10, 20, 50, 30), rgnRect);
                       // Although the form is never shown, the first panel counts and this one
                       // does not, so an explicit hide() is what takes a control out.
                       AddSkinPanel(f, QRect(100, 100, 50, 30), rgnRect)->hide();
                   },
                   true,
                   QRect(10, 20, 50, 30),
                   50 * 30,
                   {}},
        RegionCase{"AlphaRectRoundedCutsEachCorner",
                   [](QWidget& f) { AddSkinPanel(f, QRect(10, 20, 50, 30), rgnAlphaRect); },
                   true,
                   QRect(10, 20, 51, 31),
                   51 * 31 - 4,
                   {QPoint(10, 20), QPoint(60, 20), QPoint(10, 50), QPoint(60, 50)}},
        RegionCase{"AlphaRectSquareWithoutRounding",
                   [](QWidget& f) { AddSkinPanel(f, QRect(10, 20, 50, 30), rgnAlphaRect); },
                   false,
                   QRect(10, 20, 50, 30),
                   50 * 30,
                   {}},
        RegionCase{"PlainControlIsRounded",
                   [](QWidget& f) { (new QWidget(&f))->setGeometry(5, 5, 20, 10); },
                   false,
                   QRect(5, 5, 21, 11),
                   21 * 11 - 4,
                   {QPoint(5, 5)}},
        RegionCase{"ControlsPanelTakesItsChildrenMoved",
                   [](QWidget& f) {
                       // The outer panel adds nothing of its own area. Its child is moved by the
                       // panel's position, so (10, 10) inside (40, 30) becomes (50, 40) on the
                       // form.
                       TXSkinPanel* outer = AddSkinPanel(f, QRect(40, 30, 100, 100), rgnControls);
                       AddSkinPanel(*outer, QRect(10, 10, 20, 20), rgnRect);
                   },
                   true,
                   QRect(50, 40, 20, 20),
                   400,
                   {}},
        RegionCase{"UnionOfTwo",
                   [](QWidget& f) {
                       // The squares overlap in columns 5 to 9, so the union has 100 + 100 - 50 =
                       // 150 pixels.
                       AddSkinPanel(f, QRect(0, 0, 10, 10), rgnRect);
                       AddSkinPanel(f, QRect(5, 0, 10, 10), rgnRect);
                   },
                   true,
                   QRect(0, 0, 15, 10),
                   150,
                   {}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return info.param.name; });

// Four different widths make a mix-up of two sides visible. With 2, 3, 4 and 5 in 100 by 50 the
// hole is 94 by 42, which leaves 5000 - 3948 = 1052 pixels for the strips.
TEST_F(Panels, BorderRegionIsTheFourStrips) {
    Owned<TXBorders> borders(XCore::Construct<TXBorders>());
    // New borders have no width, so there is no strip and the region is empty.
    EXPECT_TRUE(BorderRegion(*borders, 100, 50).isEmpty());
    borders->SetLeft(2);
    borders->SetTop(3);
    borders->SetRight(4);
    borders->SetBottom(5);
    const QRegion region = BorderRegion(*borders, 100, 50);
    EXPECT_EQ(Area(region), 100 * 50 - (100 - 2 - 4) * (50 - 3 - 5));
    // The four points lie on both sides of the hole's edge. It reaches from (2, 3) to (95, 44), so
    // x 1 and x 96 belong to the strips while x 2 and x 95 do not.
    EXPECT_FALSE(region.contains(QPoint(2, 3)));
    EXPECT_TRUE(region.contains(QPoint(1, 3)));
    EXPECT_TRUE(region.contains(QPoint(96, 44)));
    EXPECT_FALSE(region.contains(QPoint(95, 44)));
    EXPECT_EQ(borders->InnerRect(100, 50), QRect(2, 3, 94, 42));
}

TEST_F(Panels, BordersAnnounceChangesOnce) {
    Owned<TXBorders> borders(XCore::Construct<TXBorders>());
    Owned<TXBorders> other(XCore::Construct<TXBorders>());
    int changes = 0;
    borders->OnChange = [&] { ++changes; };
    // The width is already 0, so setting it again is no change and must stay silent.
    borders->SetLeft(0);
    EXPECT_EQ(changes, 0);
    other->SetLeft(1);
    other->SetBottom(9);
    // Two sides differ from the other object, yet Assign reports them as one change, after which
    // both values are in place.
    borders->Assign(other.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(borders->Bottom(), 9);
    // A negative width is raised to 0.
    borders->SetTop(-5);
    EXPECT_EQ(borders->Top(), 0);
}

// Pixels

TEST_F(Panels, LineBevelsPaintTheirTwoRows) {
    // The two pixels lie across the line, in order from the left or the top, and the third is the
    // panel's surface right next to it.
    struct Line {
        TXBevelShape shape;
        TXBevelCut cut;
        QPoint first, second, inside;
    };
    const QColor base(0x80, 0x90, 0xA0);
    // The expected shades come from the same functions as the painted ones, so the test pins which
    // shade goes where and with which strength, not the colour arithmetic.
    const QColor shadow = GetShadowColor(base, -50), light = GetHighLightColor(base, 19);
    // A lowered line has the shadow first and the light second, a raised one the reverse, on
    // whichever side it stands. In a panel of 40 by 30 the bottom line therefore takes rows 28 and
    // 29 and the right line columns 38 and 39.
    for (const Line& line : {Line{bsTopLine, bvLowered, {5, 0}, {5, 1}, {5, 2}},
                             Line{bsBottomLine, bvLowered, {5, 28}, {5, 29}, {5, 27}},
                             Line{bsLeftLine, bvRaised, {0, 5}, {1, 5}, {2, 5}},
                             Line{bsRightLine, bvRaised, {38, 5}, {39, 5}, {37, 5}}}) {
        Owned<TXSkinPanel> panel = Make<TXSkinPanel>();
        panel->SetColor(base);
        panel->SetBevelShape(line.shape);
        panel->SetBevelStyle(line.cut);
        panel->resize(40, 30);
        const QImage picture = ui_testing::RenderWidget(panel.get());
        const bool lowered = line.cut == bvLowered;
        EXPECT_EQ(picture.pixelColor(line.first).rgb(), QColor(lowered ? shadow : light).rgb())
            << line.shape;
        EXPECT_EQ(picture.pixelColor(line.second).rgb(), QColor(lowered ? light : shadow).rgb())
            << line.shape;
        EXPECT_EQ(picture.pixelColor(line.inside).rgb(), QColor(base).rgb()) << line.shape;
    }
}

// A raised box is lit from the top left: the left edge is light, the right and bottom edges are
// dark. The shades are worked out from the panel's own colour, and one pixel in from the edge the
// surface must be untouched.
TEST_F(Panels, BoxBevelOfASkinPanelUsesTheDerivedShades) {
    const QColor base(0x60, 0x60, 0x60);
    Owned<TXSkinPanel> panel = Make<TXSkinPanel>();
    panel->SetColor(base);
    panel->SetBevelOuter(bvRaised);
    panel->resize(40, 30);
    const QImage picture = ui_testing::RenderWidget(panel.get());
    EXPECT_EQ(picture.pixelColor(0, 10).rgb(), QColor(GetHighLightColor(base, 19)).rgb());
    EXPECT_EQ(picture.pixelColor(39, 10).rgb(), QColor(GetShadowColor(base, -50)).rgb());
    EXPECT_EQ(picture.pixelColor(10, 29).rgb(), QColor(GetShadowColor(base, -50)).rgb());
    EXPECT_EQ(picture.pixelColor(10, 10).rgb(), QColor(base).rgb());
}

// The bevels lie inside each other: column 0 and column 39 belong to the outer one, 1 and 38 to
// the inner one. Since one is lowered and the other raised, the colours swap between neighbouring
// columns and again from left to right. Unlike a skin panel, the shades ignore the panel's own
// colour.
TEST_F(Panels, PanelBevelsInTheSystemColours) {
    Owned<TXPanel> panel = Make<TXPanel>();
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    panel->SetColor(QColor(0x33, 0x66, 0x99));
    panel->resize(40, 30);
    const QImage picture = ui_testing::RenderWidget(panel.get());
    const QColor light = SystemColorIn(nullptr, kColorBtnHighlight);
    const QColor dark = SystemColorIn(nullptr, kColorBtnShadow);
    EXPECT_EQ(picture.pixelColor(0, 10).rgb(),
              QColor(dark).rgb()); // outer lowered: dark on the left
    EXPECT_EQ(picture.pixelColor(1, 10).rgb(),
              QColor(light).rgb()); // inner raised: light on the left
    EXPECT_EQ(picture.pixelColor(39, 10).rgb(), QColor(light).rgb());
    EXPECT_EQ(picture.pixelColor(38, 10).rgb(), QColor(dark).rgb());
    EXPECT_EQ(picture.pixelColor(10, 10).rgb(), QColor(QColor(0x33, 0x66, 0x99)).rgb());
}

// Hears a panel's resize: the panel's width, then where its right-aligned control ends.
struct ResizeListener {
    // Must be set before the panel's first reported resize, because the handler reads its
    // geometry.
    TXPanel* side = nullptr;
    QList<int> heard;
    void Resized(host::Object* sender) {
        auto* panel = dynamic_cast<TXPanel*>(sender);
        ASSERT_NE(panel, nullptr);
        // QRect::right() is the last pixel inside, so adding 1 gives the edge, which equals the
        // panel's width once the control has been aligned.
        heard << panel->width() << side->geometry().right() + 1;
    }
};

TEST_F(Panels, PanelTellsItsResizeWithItsControlsAlreadyAligned) {
    // Hidden controls hear no resize and are not aligned: both stand shown on a form.
    QWidget form;
    form.resize(400, 200);
    form.show();
    Owned<TXPanel> panel = Make<TXPanel>(&form);
    panel->show();
    // A bevel would push the aligned control in, and its edge would no longer equal the panel's
    // width.
    panel->SetBevelOuter(bvNone);
    ResizeListener listener;
    listener.side = host::Construct<TXPanel>(panel.get(), panel.get());
    listener.side->SetAlign(alRight);
    listener.side->resize(50, 10);
    listener.side->show();
    // Attached after the control has been prepared, so that the two resizes below are the ones
    // reported.
    panel->OnResize = TXNotifyEventHandler(&listener, &ResizeListener::Resized);
    panel->resize(200, 100);
    panel->resize(300, 100);
    // If the event came before the alignment, the second resize would report 300 followed by the
    // old edge at 200.
    EXPECT_EQ(listener.heard, QList<int>({200, 200, 300, 300}));
}

// The points include the first and the last pixel of the 60 by 40 box, so a frame line left around
// the edge would be noticed.
TEST_F(Panels, GroupBoxWithoutFrameFillsTheWindowColour) {
    Owned<TXGroupBox> box = Make<TXGroupBox>();
    box->SetFrameStyle(xfsNone);
    box->SetCaption(QStringLiteral("Files"));
    box->resize(60, 40);
    const QImage picture = ui_testing::RenderWidget(box.get());
    const QColor window = SystemColorIn(nullptr, kColorWindow);
    for (const QPoint p : {QPoint(0, 0), QPoint(30, 5), QPoint(59, 39)})
        EXPECT_EQ(picture.pixelColor(p).rgb(), QColor(window).rgb());
}

// The top line of the frame runs through the middle of the caption's height and stops for the
// text. At h / 2 the pixel at x 2 is therefore on the line, while the one at the caption's centre
// may have another colour but not the line's.
TEST_F(Panels, GroupBoxFrameLeavesTheCaptionFree) {
    Owned<TXGroupBox> box = Make<TXGroupBox>();
    box->SetCaption(QStringLiteral("Files"));
    box->resize(120, 60);
    const QImage picture = ui_testing::RenderWidget(box.get());
    const int h = QFontMetrics(box->font()).height();
    const QColor shadow = SystemColorIn(nullptr, kColorBtnShadow);
    EXPECT_EQ(picture.pixelColor(2, h / 2).rgb(),
              QColor(shadow).rgb()); // the frame left of the caption
    EXPECT_EQ(picture.pixelColor(0, 40).rgb(), QColor(shadow).rgb()); // the left edge
    EXPECT_NE(picture.pixelColor(box->CaptionRect().center().x(), h / 2).rgb(), shadow.rgb());
}

// The contents are 400 high in a box of 80, which gives the scroll bar a range that includes 50.
// Without it the value would be held at 0 and nothing would scroll.
TEST_F(Panels, ScrollBoxReportsScrolling) {
    Owned<TXScrollBox> box = Make<TXScrollBox>();
    box->resize(100, 80);
    box->widget()->resize(100, 400);
    int scrolled = 0;
    box->OnScroll = [&](host::Object* sender) {
        EXPECT_EQ(sender, box.get());
        ++scrolled;
    };
    box->show();
    QApplication::processEvents();
    // Showing the box may already report scrolling while the ranges settle, so the test compares
    // with the count at this point and not with 0.
    const int before = scrolled;
    box->verticalScrollBar()->setValue(50);
    EXPECT_GT(scrolled, before);
    EXPECT_EQ(box->BackgroundColor(), box->palette().color(QPalette::Window));
}

// The message is sent to the panel alone, and the probe is its child. Hearing it exactly once
// shows that the panel passes it on and does not repeat it.
TEST_F(Panels, SkinSchemeMessageReachesThePanelsControls) {
    Owned<TXSkinPanel> panel = Make<TXSkinPanel>();
    struct Probe : QWidget {
        using QWidget::QWidget;
        int heard = 0;
        bool event(QEvent* e) override {
            // The type is tested first because the cast is valid only for a message event; the
            // event then goes on to QWidget as usual.
            if (e->type() == TXMessageEvent::EventType() &&
                static_cast<TXMessageEvent*>(e)->Msg == kSkinSchemeChangedMessage)
                ++heard;
            return QWidget::event(e);
        }
    };
    auto* probe = new Probe(panel.get());
    SendMessageEvent(panel.get(), kSkinSchemeChangedMessage);
    EXPECT_EQ(probe->heard, 1);
}

} // namespace
