// The control base: bounds notifications, the align layout with anchors at two resolutions,
// forms of controls and components, child properties, dividers and colour shades.
#include "appframe/controls/align_layout.h"
#include "appframe/controls/color_shades.h"
#include "appframe/controls/graphic_control.h"
#include "appframe/controls/vcl_helpers.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/form_metrics.h"
#include "core/files/screen_metrics.h"
#include "tests/appframe/ui_harness.h"

#include <QDialog>
#include <QPainter>

using namespace XLoom;

namespace {

using ControlPtr = host::Owned<TXGraphicControl>;

// The returned pointer owns the control although the parent widget is also its Qt parent. Tests
// declare it after the parent, so it is destroyed first and the parent finds no child left to
// delete.
ControlPtr MakeControl(QWidget* parent, const QRect& bounds = QRect(),
                       host::Component* owner = nullptr) {
    ControlPtr c(host::Construct<TXGraphicControl>(owner, parent));
    // A default QRect is null, meaning zero width and height, and leaves the control with the
    // bounds it was constructed with.
    if (!bounds.isNull())
        c->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    // Under a parent that is not shown this only clears the hidden flag; the control appears on
    // screen once its window does.
    c->show();
    return c;
}

// Records, in order, what a control reports about its bounds.
struct BoundsLog {
    QStringList entries;
    // Tells the reports apart by the aspect they carry. Any other aspect leaves no entry, so the
    // log can observe everything without extra lines in the expected lists.
    void Notify(XCore::IXNotification* n) {
        if (XCore::AspectOf<XCore::TXMovedAspect>(n))
            entries << "moved";
        else if (XCore::AspectOf<XCore::TXSizeChangedAspect>(n))
            entries << "size";
    }
    // The two event handlers write other words than Notify does, so the list shows the order
    // between a notification and its event as well.
    void Moved(host::Object*) { entries << "OnMoved"; }
    void Resized(host::Object*) { entries << "OnResized"; }
};

struct BoundsCase {
    const char* name;
    QRect to;
    // Hides the control before the change and shows it again afterwards.
    bool hidden;
    // The complete log in order; an empty list demands silence.
    QStringList expected;
};

class BoundsTable : public ui_testing::UiTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTable, ReportsMoveBeforeSizeAndNothingWhenUnchanged) {
    const BoundsCase& c = GetParam();
    QWidget parent;
    parent.resize(300, 200);
    ControlPtr control = MakeControl(&parent, QRect(10, 10, 50, 20));
    if (c.hidden)
        control->hide();
    // Created only after the control has its first bounds, so the initial placement is not in the
    // log.
    BoundsLog log;
    control->AddObserverForAll(XCore::TXNotifyEvent(&log, &BoundsLog::Notify));
    control->OnMoved = TXNotifyEventHandler(&log, &BoundsLog::Moved);
    control->OnResized = TXNotifyEventHandler(&log, &BoundsLog::Resized);
    // Each row starts from (10, 10) with size 50 x 20. A width of 51 alone must give just the size
    // entries, and a change of both must give the move's notification and event before those of
    // the size.
    control->SetBounds(c.to.left(), c.to.top(), c.to.width(), c.to.height());
    if (c.hidden)
        control->show(); // Qt's delayed move and resize events must not report again
    EXPECT_EQ(log.entries, c.expected);
    // The log is declared after the control and so is destroyed before it; the observer must come
    // off while the log still exists. An event built from the same object and method identifies
    // it.
    control->RemoveCallback(XCore::TXNotifyEvent(&log, &BoundsLog::Notify));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BoundsTable,
    ::testing::Values(BoundsCase{"Unchanged", QRect(10, 10, 50, 20), false, {}},
                      BoundsCase{"MoveOnly", QRect(12, 10, 50, 20), false, {"moved", "OnMoved"}},
                      BoundsCase{"SizeOnly", QRect(10, 10, 51, 20), false, {"size", "OnResized"}},
                      BoundsCase{"MoveAndSize",
                                 QRect(0, 0, 10, 10),
                                 false,
                                 {"moved", "OnMoved", "size", "OnResized"}},
                      BoundsCase{"HiddenReportsAtOnce",
                                 QRect(5, 6, 7, 8),
                                 true,
                                 {"moved", "OnMoved", "size", "OnResized"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The align layout: one container of 400 x 300 at 96 dots per inch with padding 4, children
// aligned in every way and two anchored ones; then the container grows by 100 x 50.
struct LayoutCase {
    const char* name;
    int dpi;
};

class AlignLayoutFrame : public ui_testing::UiTest {};

class AlignLayoutTable : public ui_testing::UiTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AlignLayoutTable, AlignsInOrderAndKeepsAnchorDistances) {
    const int dpi = GetParam().dpi;
    // Scales a length from 96 dots per inch to the row's resolution, so one table of expected
    // rectangles serves both rows.
    const auto S = [dpi](int v) { return XCore::MulDiv(v, dpi, 96); };
    QWidget window;
    ControlPtr container = MakeControl(&window, QRect(0, 0, 400, 300));
    // The layout attaches itself to the container it is given, and from then on places the
    // container's children by their align and anchors.
    new TXAlignLayout(container.get());
    container->SetPadding({4, 4, 4, 4});

    // Made in an order unlike the align order, so that the order is the layout's.
    ControlPtr client = MakeControl(container.get(), QRect(0, 0, 10, 10));
    client->SetAlign(alClient);
    ControlPtr right = MakeControl(container.get(), QRect(0, 0, 30, 10));
    right->SetAlign(alRight);
    ControlPtr bottom = MakeControl(container.get(), QRect(0, 0, 10, 25));
    bottom->SetAlign(alBottom);
    ControlPtr top2 = MakeControl(container.get(), QRect(0, 50, 10, 20));
    top2->SetAlign(alTop);
    // Made after top2 but standing above it, at 0 against 50, so it must be the first of the two
    // to take its strip.
    ControlPtr top1 = MakeControl(container.get(), QRect(0, 0, 10, 40));
    top1->SetAlign(alTop);
    top1->SetMargins({2, 3, 2, 3});
    top1->SetAlignWithMargins(true);
    ControlPtr left = MakeControl(container.get(), QRect(0, 0, 60, 10));
    left->SetAlign(alLeft);
    // The last number limits the height to 100: the strip between top and bottom controls is 201
    // high, yet the control is expected to stay at 100.
    left->SetConstraints({0, 0, 0, 100});
    ControlPtr pinned = MakeControl(container.get(), QRect(300, 200, 50, 20));
    pinned->SetAnchors(akRight | akBottom);
    ControlPtr stretched = MakeControl(container.get(), QRect(100, 100, 200, 20));
    stretched->SetAnchors(akLeft | akTop | akRight);

    // Scales the tree after it has been laid out at 96, so the 120 row also shows that padding,
    // margins, constraints and anchor distances grow with the bounds.
    if (dpi != 96)
        ScaleControlTree(container.get(), dpi, 96);

    // top1 lies inside padding 4 and margins 2 and 3, at (6, 7) with width 400 - 8 - 4 = 388. It
    // uses 3 + 40 + 3 = 46 pixels, so top2 starts at 50 and ends at 70. The bottom one starts at
    // 300 - 4 - 25 = 271, which leaves 201 for the sides. The client fills from 64 to 366, a width
    // of 302.
    const struct {
        const char* what;
        TXGraphicControl* control;
        QRect expected; // at 96 dots per inch
    } before[] = {
        {"top1", top1.get(), QRect(6, 7, 388, 40)},
        {"top2", top2.get(), QRect(4, 50, 392, 20)},
        {"bottom", bottom.get(), QRect(4, 271, 392, 25)},
        {"left", left.get(), QRect(4, 70, 60, 100)},
        {"right", right.get(), QRect(366, 70, 30, 201)},
        {"client", client.get(), QRect(64, 70, 302, 201)},
        {"pinned", pinned.get(), QRect(300, 200, 50, 20)},
        {"stretched", stretched.get(), QRect(100, 100, 200, 20)},
    };
    const auto scaled = [&](const QRect& r) {
        return QRect(S(r.left()), S(r.top()), S(r.width()), S(r.height()));
    };
    // Aligned rectangles are computed from scaled parts, so they may differ by the
    // rounding of those parts.
    const auto near = [](const QRect& a, const QRect& b) {
        // Compares the four edges, not the sizes, and allows each to be off by two pixels.
        return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 &&
               std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
    };
    for (const auto& row : before)
        EXPECT_PRED2(near, row.control->geometry(), scaled(row.expected)) << row.what;

    // The growth of 100 x 50 is in real pixels and is not scaled, so the expected rectangles below
    // add it outside S().
    container->SetBounds(0, 0, S(400) + 100, S(300) + 50);
    // The pinned control moves by the whole growth and keeps its size. The stretched one holds its
    // left and top and widens by 100. The bottom one moves down by 50 and widens by 100.
    const struct {
        const char* what;
        TXGraphicControl* control;
        QRect expected;
    } after[] = {
        {"pinned", pinned.get(), QRect(S(300) + 100, S(200) + 50, S(50), S(20))},
        {"stretched", stretched.get(), QRect(S(100), S(100), S(200) + 100, S(20))},
        {"bottom", bottom.get(), QRect(S(4), S(271) + 50, S(392) + 100, S(25))},
    };
    for (const auto& row : after)
        EXPECT_PRED2(near, row.control->geometry(), row.expected) << row.what;
    // Checked without tolerance: whatever the rounding, client and right control must touch with
    // neither gap nor overlap. QRect::right() is inclusive, hence the - 1.
    EXPECT_EQ(client->geometry().right(), right->geometry().left() - 1);

    // A hidden control gives its room back.
    top1->SetVisible(false);
    // top2 rises to the padding's edge, so the margins of the hidden control are given back along
    // with its height.
    EXPECT_EQ(top2->geometry().top(), S(4));
}

// A window frame painted later (the contents margins of a skinned form) moves the client
// area; anchored controls keep their distances to its edges, not to the window's.
TEST_F(AlignLayoutFrame, AnchoredControlsFollowTheClientArea) {
    QWidget window;
    window.resize(200, 100);
    new TXAlignLayout(&window);
    ControlPtr edit = MakeControl(&window, QRect(8, 8, 184, 60));
    edit->SetAnchors(akLeft | akTop | akRight | akBottom);
    ControlPtr button = MakeControl(&window, QRect(117, 72, 75, 23));
    button->SetAnchors(akRight | akBottom);
    // The margins take 4 + 4 in width and 30 + 4 in height, and the window grows by just that
    // much. The client area is again 200 x 100 but starts at (4, 30), so both controls must shift
    // by that offset and keep their sizes.
    window.setContentsMargins(4, 30, 4, 4);
    window.resize(208, 134);
    // Lays out at once. The window is never shown, and Qt holds back resize events for hidden
    // widgets.
    AlignLayoutOf(&window)->Realign();
    EXPECT_EQ(edit->geometry(), QRect(12, 38, 184, 60));
    EXPECT_EQ(button->geometry(), QRect(121, 102, 75, 23));
}

INSTANTIATE_TEST_SUITE_P(Rows, AlignLayoutTable,
                         ::testing::Values(LayoutCase{"At96", 96}, LayoutCase{"At120", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

class ControlBase : public ui_testing::UiTest {};

TEST_F(ControlBase, DockSetsParentAlignAndShows) {
    QWidget window;
    ControlPtr host = MakeControl(&window, QRect(0, 0, 200, 100));
    new TXAlignLayout(host.get());
    // Constructed directly because MakeControl would already show it; the visibility checked below
    // must come from Dock.
    ControlPtr docked(host::Construct<TXGraphicControl>(nullptr, nullptr));
    docked->SetBounds(0, 0, 20, 30);
    docked->Dock(host.get(), alTop);
    EXPECT_EQ(docked->GetParent(), host.get());
    EXPECT_TRUE(docked->GetVisible());
    // The width comes from the host and the height of 30 stays the control's own, as for any
    // top-aligned control.
    EXPECT_EQ(docked->GetBoundsRect(), QRect(0, 0, 200, 30));
    docked->Dock(&window, alNone); // keeps its align
    EXPECT_EQ(docked->Align(), alTop);
}

// The search climbs the parents and a form counts as its own parent form. A plain top-level
// QWidget is not a form, so a control on it finds none, and a null start gives null as well.
TEST_F(ControlBase, ParentAndOwnerForms) {
    QDialog form;
    QWidget panel(&form);
    ControlPtr onForm = MakeControl(&panel);
    QWidget loose;
    ControlPtr onNothing = MakeControl(&loose);
    EXPECT_EQ(FindParentForm(&form), &form);
    EXPECT_EQ(FindParentForm(onForm.get()), &form);
    EXPECT_EQ(FindParentForm(onNothing.get()), nullptr);
    EXPECT_EQ(FindParentForm(static_cast<QWidget*>(nullptr)), nullptr);

    // An owner chain through a plain component reaches the control's form.
    auto* middle = host::Construct<XCore::TXComponent>(onForm.get());
    host::Owned<XCore::TXComponent> leaf(host::Construct<XCore::TXComponent>(middle));
    EXPECT_EQ(FindOwnerForm(leaf.get()), &form);
    host::Owned<XCore::TXComponent> orphan(host::Construct<XCore::TXComponent>(nullptr));
    EXPECT_EQ(FindOwnerForm(orphan.get()), nullptr);
}

TEST_F(ControlBase, SetChildControlsPropertySetsPublishedPropertiesOnly) {
    QWidget panel;
    ControlPtr first = MakeControl(&panel);
    ControlPtr second = MakeControl(&panel);
    // A bare Qt child, without the properties that the program's own controls publish.
    auto* plain = new QWidget(&panel);
    first->setFont(QFont("DejaVu Serif", 15)); // an own font: ParentFont off
    ASSERT_FALSE(first->ParentFont());
    SetChildControlsProperty(&panel, "ParentFont", true);
    EXPECT_TRUE(first->ParentFont());
    EXPECT_TRUE(second->ParentFont());
    // QObject::setProperty would quietly create a dynamic property for an undeclared name, so the
    // helper must check that the class declares it before setting it.
    EXPECT_FALSE(plain->property("ParentFont").isValid()); // no dynamic property made
    SetChildControlsProperty(&panel, "Enabled", false);
    EXPECT_FALSE(first->isEnabled());
    // Qt's own property is spelled "enabled". Names are matched with their case, so "Enabled" does
    // not reach the plain widget.
    EXPECT_TRUE(plain->isEnabled());
    SetChildControlsProperty(&panel, "NoSuchProperty", true); // passed over
}

TEST_F(ControlBase, ThemedDividerOfAStyleIsTwoLinesInTheMiddle) {
    TXStyleServices* project = StyleRegistry().Find(ProjectStyleName());
    QImage picture(100, 10, QImage::Format_ARGB32);
    const QColor ground(0x10, 0x20, 0x30);
    // A known ground colour makes it visible if the divider paints more than its two lines.
    picture.fill(ground);
    QPainter painter(&picture);
    DrawThemedDivider(painter, project, QRect(0, 0, 100, 10));
    painter.end();
    const QColor shadow = project->SystemColor(clBtnShadow);
    const QColor light = project->SystemColor(clBtnHighlight);
    // In a height of 10 the two middle rows are 4 and 5, the shadow above the highlight. The other
    // rows must keep the ground, and the columns 0, 50 and 99 show that the lines run the full
    // width.
    for (int y = 0; y < 10; ++y) {
        const QColor expected = y == 4 ? shadow : y == 5 ? light : ground;
        for (int x : {0, 50, 99})
            EXPECT_EQ(QColor(picture.pixel(x, y)), expected) << x << "," << y;
    }
}

TEST_F(ControlBase, ColourDividerAndShades) {
    const QColor base(0x80, 0x60, 0x40);
    // The same two amounts that DrawColorDivider is expected to use, since its pixels are compared
    // with these colours further down.
    const QColor dark = GetShadowColor(base, -50), light = GetHighLightColor(base, 19);
    EXPECT_LT(dark.lightness(), base.lightness());
    EXPECT_GT(light.lightness(), base.lightness());
    EXPECT_EQ(GetShadowColor(Qt::black).lightness(), 0); // clamped
    EXPECT_EQ(GetHighLightColor(Qt::white).lightness(), 255);
    // Equal channels must stay equal: darkening a grey may not tint it.
    const QColor grey = GetShadowColor(QColor(128, 128, 128));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());

    QImage picture(20, 7, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    DrawColorDivider(painter, 0x406080, QRect(0, 0, 20, 7)); // TColor order: 0x00BBGGRR
    painter.end();
    // In a height of 7 the pair stands on rows 2 and 3, and row 4 is untouched. 0x406080 read as
    // blue, green, red is the same colour as base, so a swap of red and blue would show here.
    EXPECT_EQ(picture.pixel(3, 2), dark.rgb());
    EXPECT_EQ(picture.pixel(3, 3), light.rgb());
    EXPECT_EQ(QColor(picture.pixel(3, 4)), QColor(Qt::white));
}

// A component that also implements the observer interface and counts the calls that reach it.
class DataFrame : public XCore::TXComponent, public IXInitUpdateDataObserver {
    X_OBJECT(DataFrame, XCore::TXComponent)
public:
    // Returning -1 without counting keeps interface references from deciding the lifetime; the
    // owning pointer in the test frees the object.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    void InitData(XCore::IXNotification*) override { ++inits; }
    void UpdateData(XCore::IXNotification*) override { ++updates; }
    int inits = 0, updates = 0;
};
X_DEFINE_CLASS(DataFrame)

TEST_F(ControlBase, DataObserverMethodsAreBoundOrEmpty) {
    host::Owned<DataFrame> frame(host::Construct<DataFrame>());
    // The helper returns a method already bound to the frame. It can be called with a null
    // notification here because DataFrame never looks at its argument.
    GetInitDataObserverMethod(frame.get())(nullptr);
    GetUpdateDataObserverMethod(frame.get())(nullptr);
    EXPECT_EQ(frame->inits, 1);
    EXPECT_EQ(frame->updates, 1);
    host::Owned<XCore::TXComponent> plain(host::Construct<XCore::TXComponent>());
    // A component without the observer interface gives an empty method, not one that does nothing,
    // so callers can test for it.
    EXPECT_FALSE(GetInitDataObserverMethod(plain.get()));
    EXPECT_FALSE(GetUpdateDataObserverMethod(plain.get()));
}

TEST_F(ControlBase, ScaleUsesTheHorizontalResolution) {
    // The two resolutions differ on purpose. All four numbers must grow by 120 / 96 = 1.25, so y
    // goes from 16 to 20 and the height from 20 to 25; by the vertical resolution they would stay
    // as they are.
    XCore::SetScreenResolution(120, 96);
    QWidget window;
    ControlPtr control = MakeControl(&window, QRect(8, 16, 40, 20));
    control->Scale();
    EXPECT_EQ(control->geometry(), QRect(10, 20, 50, 25));
    XCore::SetScreenResolution(96, 96);
}

} // namespace
