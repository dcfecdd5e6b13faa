// Progress bars (the marquee chunk as a function of the step, its timer that stops while the
// bar is hidden) and the glyph group's members. Renders bars in both skins to
// build/screens/progress_bars.png.
#include "appframe/indicators/glyph_group.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>

using namespace XLoom;

namespace {

class Indicators : public ui_testing::UiTest {};

struct ChunkCase {
    const char* name;
    QRect control;
    Qt::Orientation orientation;
    int step;
    QRect chunk;
};

class Marquee : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(Marquee, ChunkIsATenthOfTheBarMovedByTheStep) {
    const ChunkCase& c = GetParam();
    EXPECT_EQ(MarqueeChunk(c.control, c.orientation, c.step), c.chunk);
}

// A 202 x 20 control: the bar is 200 long, the chunk 20; a 22 x 102 control: 10 high.
INSTANTIATE_TEST_SUITE_P(
    Rows, Marquee,
    ::testing::Values(ChunkCase{"FirstStep", {0, 0, 202, 20}, Qt::Horizontal, 0, {0, 1, 20, 18}},
                      ChunkCase{"FourthStep", {0, 0, 202, 20}, Qt::Horizontal, 3, {60, 1, 20, 18}},
                      ChunkCase{"LastStep", {0, 0, 202, 20}, Qt::Horizontal, 9, {180, 1, 20, 18}},
                      // 10% of 95 rounds to 10 (9.5 rounds up).
                      ChunkCase{"Rounded", {0, 0, 97, 20}, Qt::Horizontal, 1, {10, 1, 10, 18}},
                      ChunkCase{"VerticalFirst", {0, 0, 22, 102}, Qt::Vertical, 0, {1, 91, 20, 10}},
                      ChunkCase{"VerticalLast", {0, 0, 22, 102}, Qt::Vertical, 9, {1, 1, 20, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarqueeSteps, TenTicksComeBackToTheStart) {
    int step = 0;
    for (int i = 0; i < MarqueeSteps; ++i) {
        step = NextMarqueeStep(step);
        EXPECT_EQ(step == 0, i == MarqueeSteps - 1) << i;
    }
}

TEST_F(Indicators, MarqueeTimerRunsOnlyWhileShown) {
    TXProgressBar bar;
    bar.SetStyle(TXProgressBarStyle::pbstMarquee);
    EXPECT_FALSE(bar.MarqueeRunning());
    bar.show();
    EXPECT_TRUE(bar.MarqueeRunning());
    bar.Tick();
    bar.Tick();
    EXPECT_EQ(bar.MarqueeStep(), 2);
    bar.hide();
    EXPECT_FALSE(bar.MarqueeRunning());
    bar.show();
    bar.SetStyle(TXProgressBarStyle::pbstNormal);
    EXPECT_FALSE(bar.MarqueeRunning());
    EXPECT_EQ(bar.MarqueeStep(), 0);
}

// Under the project's style every busy bar (no range) runs the same marquee as ours; the
// system style takes its hook away again.
TEST_F(Indicators, ProjectStyleGivesEveryBusyBarTheMarquee) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    QProgressBar bar;
    bar.setRange(0, 0);
    bar.resize(200, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    TXMarqueeHook* hook = TXMarqueeHook::Of(&bar);
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(hook->Running());
    hook->Tick();
    EXPECT_EQ(hook->Step(), 1);
    // Given a range, the bar shows its value and the timer stops at the next tick.
    bar.setRange(0, 100);
    hook->Tick();
    EXPECT_FALSE(hook->Running());
    // Losing the range again starts the marquee with the next painting.
    bar.setRange(0, 0);
    bar.repaint();
    EXPECT_TRUE(hook->Running());
    ASSERT_TRUE(SelectSkin(SystemStyleName()));
    EXPECT_EQ(TXMarqueeHook::Of(&bar), nullptr);
    // Our own bar keeps its hook in every style.
    TXProgressBar own;
    EXPECT_NE(TXMarqueeHook::Of(&own), nullptr);
}

TEST_F(Indicators, GlyphGroupForgetsMembersThatAreFreed) {
    TXGlyphGroup group;
    EXPECT_EQ(group.SkinDataName(), "GlyphGroup");
    EXPECT_EQ(group.Width(), 24);
    EXPECT_EQ(group.Height(), 24);
    QWidget kept;
    auto* freed = new QWidget;
    group.AddMember(&kept);
    group.AddMember(freed);
    group.AddMember(&kept);
    delete freed;
    EXPECT_EQ(group.Members(), QList<QWidget*>({&kept}));
    // A freed skin data is let go.
    auto* data = new TXCustomGlyphGroupSkinData;
    group.SetSkinData(data);
    data->Free();
    EXPECT_EQ(group.SkinData(), nullptr);
}

QImage RenderBars(const QString& skin) {
    ui_testing::SkinnedTestForm form(skin);
    form.setWindowTitle("Working");
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(new QLabel("Copying the card into an image file"));
    auto* normal = new TXProgressBar;
    normal->setValue(42);
    layout->addWidget(normal);
    layout->addWidget(new QLabel("Looking for the card"));
    auto* marquee = new TXProgressBar;
    marquee->SetStyle(TXProgressBarStyle::pbstMarquee);
    layout->addWidget(marquee);
    layout->addWidget(new QLabel("Reading the card"));
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    layout->addWidget(busy);
    layout->addStretch();
    form.resize(360, 240);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 3; ++i)
        marquee->Tick();
    QApplication::processEvents();
    return ui_testing::RenderPicture(&form);
}

TEST_F(Indicators, ProgressBarsInBothSkins) {
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    EXPECT_FALSE(
        ui_testing::SaveScreen(
            ui_testing::SideBySide({RenderBars(SystemStyleName()), RenderBars(ProjectStyleName())},
                                   {"\"Windows\"", "\"" + ProjectStyleName() + "\""}),
            "progress_bars")
            .isEmpty());
}

} // namespace
