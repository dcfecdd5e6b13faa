// The layout composer: items placed at the pen (below it by 5, or S(5) when scaled), one
// after the other on a line, line breaks, the widest line, compose methods by name, and the
// container's height fitted through the chain of client-aligned containers.
#include "appframe/controls/composer.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "core/files/screen_metrics.h"
#include "tests/appframe/ui_harness.h"

#include <QPointer>

using namespace XLoom;
using XCore::ScaleDPI;

namespace {

template <typename T> using Owned = host::Owned<T>;

// Fixture for the tests without a parameter table. They share one order of calls: BeginCompose
// names the container and the pen's origin, then items and line breaks are chained, and only after
// that are controls, pen and width read back.
class Composer : public ui_testing::UiTest {};

// One row per pairing of resolution and scaling byte. A scaled gap of 5 at 120 dots per inch is 5
// * 120 / 96 = 6.25, which rounds to 6; an unscaled one stays 5.
struct PlaceCase {
    const char* name;
    int ppi;
    // Only the value 1 asks for scaling. The last row passes 2 and expects the plain gap of 5 at
    // 120 dots per inch, so this is not a test for nonzero.
    uint8_t scaled;
    int below; // how far under the pen the first item stands
};

// GoogleTest finds this overload by the argument's type and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Placement : public ui_testing::UiTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, ItemsFlowAlongTheLine) {
    const PlaceCase& c = GetParam();
    XCore::SetScreenResolution(c.ppi, c.ppi);
    QWidget container;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    // The return value tells whether scaling is on, so it is true for the byte 1 alone.
    EXPECT_EQ(composer->BeginCompose(&container, QPoint(10, 4), c.scaled), c.scaled == 1);
    composer->Add(TXComposableLabel("Photos were found"))
        .Add(TXComposableLinkLabel("Open the folder", -220));
    const QList<QWidget*> items = composer->Controls();
    ASSERT_EQ(items.size(), 2);
    auto* first = dynamic_cast<TXLabel*>(items[0]);
    auto* link = dynamic_cast<TXLinkLabel*>(items[1]);
    ASSERT_TRUE(first && link);
    EXPECT_EQ(first->parentWidget(), &container);
    EXPECT_EQ(first->pos(), QPoint(10, 4 + c.below));
    // The caption gains a trailing blank that the caller did not pass; it sets neighbouring items
    // apart, because the layout puts no gap of its own between them.
    EXPECT_EQ(first->Caption(), QStringLiteral("Photos were found "));
    // The second starts where the first ends, its trailing blank included.
    EXPECT_EQ(link->pos(), QPoint(first->geometry().right() + 1, 4 + c.below));
    EXPECT_EQ(link->ActionCode(), -220);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    // QRect::right() is the last pixel inside the rectangle (left + width - 1), so the edge just
    // past the link is right() + 1.
    EXPECT_EQ(composer->GetMaxWidth(), link->geometry().right() + 1);
    // Adding items moves the pen only sideways. Its y stays at 4, without the gap under which the
    // items stand.
    EXPECT_EQ(composer->Pen(), QPoint(link->geometry().right() + 1, 4));

    composer->NewLine().Add(TXComposableLabel("Short"));
    // The line height goes through ScaleDPI whatever the scaling byte says, while the gap under
    // the pen depends on it. At 120 dots per inch the y is 4 + 19 + 5 = 28 unscaled and 4 + 19 + 6
    // = 29 scaled; x is back at the origin, 10.
    EXPECT_EQ(composer->Controls()[2]->pos(), QPoint(10, 4 + ScaleDPI(15) + c.below));
    EXPECT_EQ(composer->GetMaxWidth(), link->geometry().right() + 1); // the widest line
    // Puts back the 96 dots per inch for which plain pixel numbers hold.
    XCore::SetScreenResolution(96, 96);
}

// The last argument turns each row's name into the test's name, so the names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Resolutions, Placement,
    ::testing::Values(PlaceCase{"Unscaled96", 96, 0, 5}, PlaceCase{"Scaled96", 96, 1, 5},
                      PlaceCase{"Unscaled120", 120, 0, 5}, PlaceCase{"Scaled120", 120, 1, 6},
                      PlaceCase{"OtherByteIsUnscaled", 120, 2, 5}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

struct BreakCase {
    const char* name;
    // Takes the interface, not the class, so that each row can wrap a different line break in a
    // lambda.
    std::function<void(IXComposer&)> lineBreak;
    // Distance in pixels that the pen moves down at each resolution. For the large break that is
    // 20 and 20 * 120 / 96 = 25; the small one gives 6.25, rounded to 6.
    int gapAt96, gapAt120;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreaks : public ui_testing::UiTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(LineBreaks, MoveDownAndBackToTheStart) {
    const BreakCase& c = GetParam();
    // Both resolutions run inside one test, each with a fresh container and composer, so no pen
    // position carries over.
    for (auto [ppi, gap] : {std::pair{96, c.gapAt96}, std::pair{120, c.gapAt120}}) {
        XCore::SetScreenResolution(ppi, ppi);
        QWidget container;
        Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
        composer->BeginCompose(&container, QPoint(7, 3), 1);
        // The label pushes the pen to the right first; without it the check that a break returns x
        // to 7 would pass even if x were left alone.
        composer->Add(TXComposableLabel("Text"));
        c.lineBreak(*composer);
        // The gap is counted from the origin's y of 3, and the resolution is printed on failure
        // because the loop shares this line.
        EXPECT_EQ(composer->Pen(), QPoint(7, 3 + gap)) << ppi;
    }
    XCore::SetScreenResolution(96, 96);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, LineBreaks,
    ::testing::Values(BreakCase{"NewLine", [](IXComposer& c) { c.NewLine(); }, 15, 19},
                      BreakCase{"NewLineByIsNotScaled", [](IXComposer& c) { c.NewLineBy(12); }, 12,
                                12},
                      BreakCase{"NewLineTight", [](IXComposer& c) { c.NewLineTight(); }, 1, 1},
                      BreakCase{"NewLineSmall", [](IXComposer& c) { c.NewLineSmall(); }, 5, 6},
                      BreakCase{"NewLineMedium", [](IXComposer& c) { c.NewLineMedium(); }, 8, 10},
                      BreakCase{"NewLineLarge", [](IXComposer& c) { c.NewLineLarge(); }, 20, 25}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

// The width comes from the right edges of items, not from the pen: the origin's x of 10 adds
// nothing when no item was placed.
TEST_F(Composer, OnlyLineBreaksLeaveNoWidth) {
    QWidget container;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(&container, QPoint(10, 0), 0);
    composer->NewLine().NewLineLarge();
    EXPECT_EQ(composer->GetMaxWidth(), 0);
    EXPECT_TRUE(composer->Controls().isEmpty());
}

// A null container is accepted. Add then makes no control and leaves the pen at its origin, so a
// chain of calls still runs through without effect.
TEST_F(Composer, WithoutAContainerNothingIsMade) {
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(nullptr, QPoint(3, 3), 0);
    composer->Add(TXComposableLabel("Lost"));
    EXPECT_TRUE(composer->Controls().isEmpty());
    EXPECT_EQ(composer->Pen(), QPoint(3, 3));
}

TEST_F(Composer, FontSkinAndUrlReachTheLabels) {
    QWidget container;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(&container, QPoint(0, 0), 0);
    QFont bold = container.font();
    bold.setBold(true);
    // The skin is set before the items are added, and the label made afterwards is expected to
    // carry it.
    composer->SetSkin(QStringLiteral("Windows"))
        .Add(TXComposableLabel::CreateWithFont("Bold", bold))
        .Add(TXComposableLinkLabel::CreateWithURL("Site", "https://example.org/"));
    auto* label = dynamic_cast<TXLabel*>(composer->Controls()[0]);
    auto* link = dynamic_cast<TXLinkLabel*>(composer->Controls()[1]);
    ASSERT_TRUE(label && link);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->Skin()->SkinName(), QStringLiteral("Windows"));
    EXPECT_EQ(link->Link(), QStringLiteral("https://example.org/"));
    // A link made from a URL has no action code; 0 stands for none here, where the link in the
    // placement test carries -220.
    EXPECT_EQ(link->ActionCode(), 0);
}

TEST_F(Composer, ResetAndBeginFreeTheLayout) {
    QWidget container;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(&container, QPoint(4, 4), 0);
    composer->Add(TXComposableLabel("One")).NewLine();
    // A QPointer turns null when its widget is destroyed, so it shows that the label is really
    // deleted and not merely dropped from the list.
    QPointer<QWidget> one = composer->Controls()[0];
    // Reset deletes the controls at once and returns the pen to the origin given to BeginCompose.
    // The container is kept, which is why the next Add works without another BeginCompose.
    composer->Reset();
    EXPECT_TRUE(one.isNull());
    EXPECT_EQ(composer->Pen(), QPoint(4, 4));
    composer->Add(TXComposableLabel("Two"));
    QPointer<QWidget> two = composer->Controls()[0];
    // Beginning again frees the previous layout too, even on the same container, and clears the
    // widest line.
    composer->BeginCompose(&container, QPoint(0, 0), 0);
    EXPECT_TRUE(two.isNull());
    EXPECT_EQ(composer->GetMaxWidth(), 0);
}

TEST_F(Composer, ContainerFreedFirstLeavesNothingToFree) {
    // Made on the heap so that it can be deleted while the composer still refers to it.
    auto* container = new QWidget;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(container, QPoint(0, 0), 0);
    composer->Add(TXComposableLabel("Gone")).Add(TXComposableLabel("too"));
    delete container; // its labels go with it
    EXPECT_TRUE(composer->Controls().isEmpty());
    // Neither Reset nor the composer's destruction after it may delete the labels a second time,
    // since Qt already deleted them as children of the container.
    composer->Reset();
    composer.reset();
}

TEST_F(Composer, OwnerContainerIsTheParent) {
    Owned<TXPanel> panel(host::Construct<TXPanel>(nullptr, nullptr));
    Owned<TXComposer> composer(host::Construct<TXComposer>(panel.get()));
    EXPECT_EQ(composer->GetParent(), panel.get());
    composer.release(); // the panel frees the components it owns
}

// EndCompose

struct EndCase {
    const char* name;
    TXAlign containerAlign, middleAlign;
    // A negative container or middle height means that the row does not check it; a negative outer
    // height means that the outer panel must keep the height it had.
    int containerHeight, middleHeight, outerHeight;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndCompose : public ui_testing::UiTest, public ::testing::WithParamInterface<EndCase> {};

// EndCompose starts at the container and climbs while a level is client-aligned, adding each
// level's top to the pen's y. The first level that is not client-aligned receives the sum as its
// height.
TEST_P(EndCompose, FitsTheFirstContainerNotFillingItsParent) {
    const EndCase& c = GetParam();
    // outer (unaligned, 300 x 200) > middle (Top 20) > container (Top 10), pen ends at 37.
    Owned<TXPanel> outer(host::Construct<TXPanel>(nullptr, nullptr));
    outer->SetBevelOuter(bvNone);
    outer->SetBounds(QRect(0, 0, 300, 200));
    // The parent is passed twice, once as the owning component and once as the parent widget. The
    // owner frees the panel, so a plain pointer is enough here and for the container below.
    auto* middle = host::Construct<TXPanel>(static_cast<host::Component*>(outer.get()),
                                            static_cast<QWidget*>(outer.get()));
    middle->SetBevelOuter(bvNone);
    middle->SetBounds(QRect(0, 20, 300, 150));
    middle->SetAlign(c.middleAlign);
    auto* container = host::Construct<TXPanel>(static_cast<host::Component*>(middle),
                                               static_cast<QWidget*>(middle));
    container->SetBevelOuter(bvNone);
    container->SetBounds(QRect(0, 10, 300, 100));
    container->SetAlign(c.containerAlign);
    // Client alignment keeps them below their parents' padding, at the same tops.
    outer->SetPadding(TXSpacing{0, 20, 0, 0});
    middle->SetPadding(TXSpacing{0, 10, 0, 0});
    // The expected heights are sums over these tops, so the test stops here if the layout put the
    // panels elsewhere.
    ASSERT_EQ(middle->y(), 20);
    ASSERT_EQ(container->y(), 10);
    const int outerBefore = outer->height();

    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(container, QPoint(0, 0), 0);
    composer->Add(TXComposableLabel("Line")).NewLineBy(37);
    composer->EndCompose();
    if (c.containerHeight >= 0) {
        EXPECT_EQ(container->height(), c.containerHeight);
    }
    if (c.middleHeight >= 0) {
        EXPECT_EQ(middle->height(), c.middleHeight);
    }
    EXPECT_EQ(outer->height(), c.outerHeight < 0 ? outerBefore : c.outerHeight);
}

// With the pen at 37, the first row sets the container itself to 37 and leaves the middle at 150.
// The second adds the container's top, 10 + 37 = 47 for the middle. The third adds the middle's
// top as well, 20 + 10 + 37 = 67 for the outer.
INSTANTIATE_TEST_SUITE_P(
    Chains, EndCompose,
    ::testing::Values(EndCase{"UnalignedContainerTakesThePen", alNone, alNone, 37, 150, -1},
                      EndCase{"ClientContainerFitsItsParent", alClient, alNone, -1, 10 + 37, -1},
                      EndCase{"TwoClientLevelsFitTheOuter", alClient, alClient, -1, -1,
                              20 + 10 + 37}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// The only panel is client-aligned and has no parent, so the climb runs out without finding a
// level to size and the height stays 90.
TEST_F(Composer, AllClientChainSetsNothing) {
    Owned<TXPanel> fill(host::Construct<TXPanel>(nullptr, nullptr));
    fill->SetAlign(alClient);
    fill->setGeometry(0, 5, 100, 90);
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(fill.get(), QPoint(0, 0), 0);
    composer->NewLineBy(40).EndCompose();
    EXPECT_EQ(fill->height(), 90);
}

TEST_F(Composer, PlainParentEndsTheChain) {
    QWidget top; // without layout properties it is not client-aligned
    auto* fill = host::Construct<TXPanel>(nullptr, &top);
    fill->SetAlign(alClient);
    fill->setGeometry(0, 5, 100, 90);
    top.resize(100, 95);
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(fill, QPoint(0, 0), 0);
    composer->NewLineBy(40).EndCompose();
    // The plain widget is the first level that is not client-aligned, so it shrinks from 95 to the
    // panel's top plus the pen.
    EXPECT_EQ(top.height(), 5 + 40);
    // The panel was made without an owner, so the test frees it by hand. The composer outlives it
    // here, which is allowed as in the test where the container goes first.
    fill->Free();
}

// Compose methods

TEST_F(Composer, MethodsByExactName) {
    QStringList ran;
    TXComposeMethods methods;
    methods.Add(QStringLiteral("Main"), [&](IXComposer&) { ran << "first"; });
    // A second method under the same name is kept, not refused or swapped in: lookups find the one
    // added first.
    methods.Add(QStringLiteral("Main"), [&](IXComposer&) { ran << "second"; });
    QWidget container;
    Owned<TXComposer> composer(host::Construct<TXComposer>(nullptr));
    composer->BeginCompose(&container, QPoint(0, 0), 0);
    // Names are compared with their case, and an unknown name gives an empty function, so callers
    // must test the result before they call it.
    EXPECT_FALSE(methods.GetValue(QStringLiteral("main")));
    EXPECT_FALSE(methods.GetValue(QStringLiteral("Finish")));
    TXComposeMethod method = methods.GetValue(QStringLiteral("Main"));
    ASSERT_TRUE(method);
    method(*composer);
    EXPECT_EQ(ran, QStringList{"first"});
    // Remove takes away only the first entry of that name, which uncovers the second one for the
    // next lookup.
    methods.Remove(QStringLiteral("Main"));
    methods.GetValue(QStringLiteral("Main"))(*composer);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
}

} // namespace
