// The components panel: where its rows stand (a table of row kinds and label heights), and
// its check rows: captions, objects, required rows, rows out of range and clearing.
#include "setup/controls/components_layout.h"
#include "setup/controls/components_panel.h"

#include "appframe/controls/buttons.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"

#include <QTest>

using namespace XInstall;

namespace {

struct LayoutCase {
    const char* name;
    QList<bool> titles;
    QList<int> labelHeights; // what each row's label measures
    int scale;               // percent
    QList<QRect> boxes;
    QList<QRect> labels;
    int height;
};

class RowPlaces : public testing::TestWithParam<LayoutCase> {};

TEST_P(RowPlaces, FollowTheRowRules) {
    const LayoutCase& c = GetParam();
    const auto scaled = [&](int v) { return v * c.scale / 100; };
    const TXComponentsLayout layout = LayoutComponentRows(
        c.titles, 300, scaled(17), [&](int row, int) { return c.labelHeights[row]; }, scaled);
    ASSERT_EQ(layout.Rows.size(), c.titles.size());
    for (int i = 0; i < c.titles.size(); ++i) {
        EXPECT_EQ(layout.Rows[i].Box, c.boxes[i]) << "row " << i;
        EXPECT_EQ(layout.Rows[i].Label, c.labels[i]) << "row " << i;
    }
    EXPECT_EQ(layout.Height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RowPlaces,
    testing::Values(
        // A title, then two checks of one and of three lines.
        LayoutCase{"TitleThenChecks",
                   {true, false, false},
                   {16, 13, 39},
                   100,
                   {QRect(), QRect(8, 28, 17, 17), QRect(8, 49, 17, 17)},
                   {QRect(4, 4, 288, 16), QRect(29, 30, 263, 13), QRect(29, 49, 263, 39)},
                   49 + 39 + 8 + 4},
        // A label as high as the box is not moved; the next row counts the label only.
        LayoutCase{"LabelOfTheBoxHeight",
                   {false, false},
                   {17, 20},
                   100,
                   {QRect(8, 4, 17, 17), QRect(8, 29, 17, 17)},
                   {QRect(29, 4, 263, 17), QRect(29, 29, 263, 20)},
                   29 + 20 + 8 + 4},
        LayoutCase{"NoRows", {}, {}, 100, {}, {}, 8},
        // At 120 dots per inch every length grows by a quarter.
        LayoutCase{"Scaled",
                   {true, false},
                   {20, 16},
                   125,
                   {QRect(), QRect(10, 35, 21, 21)},
                   {QRect(5, 5, 285, 20), QRect(36, 37, 254, 16)},
                   35 + 16 + 10 + 5}),
    [](const auto& info) { return std::string(info.param.name); });

class ComponentsPanel : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_.resize(360, 400);
        parent_.show(); // a hidden widget hears of a new size only when it is shown
        panel_.reset(host::Construct<TXComponentsPanel>(nullptr, &parent_));
        panel_->SetBounds(QRect(0, 0, 320, 10));
        panel_->show();
    }
    QWidget parent_;
    host::Owned<TXComponentsPanel> panel_;
    // Objects the rows stand for.
    host::Owned<host::Object> app_{host::Construct<host::Object>()};
    host::Owned<host::Object> part_{host::Construct<host::Object>()};
};

TEST_F(ComponentsPanel, CheckRowsKeepTheirCaptionObjectAndState) {
    panel_->AddTitle(QStringLiteral("Corvello"), app_.get());
    panel_->AddCheck(QStringLiteral("Help files"), true, part_.get());
    panel_->AddCheck(QStringLiteral("Sample pictures"), false, nullptr);
    ASSERT_EQ(panel_->CheckCount(), 2);
    ASSERT_EQ(panel_->TitleLabels().size(), 1);
    EXPECT_EQ(panel_->TitleLabels()[0]->Caption(), QStringLiteral("Corvello"));
    EXPECT_EQ(panel_->CheckLabel(0)->Caption(), QStringLiteral("Help files"));
    EXPECT_TRUE(panel_->CheckBox(0)->Caption().isEmpty());
    EXPECT_EQ(panel_->CheckObject(0), part_.get());
    EXPECT_TRUE(panel_->IsChecked(0));
    EXPECT_FALSE(panel_->IsChecked(1));
    for (int outside : {-1, 2, 100}) {
        EXPECT_FALSE(panel_->IsChecked(outside)) << outside;
        EXPECT_EQ(panel_->CheckObject(outside), nullptr) << outside;
    }
    // The panel is as high as its rows.
    const int lastTop = panel_->CheckBox(1)->y();
    EXPECT_EQ(panel_->height(), lastTop + panel_->CheckLabel(1)->height() + 8 + 4);
}

// Keeps the rows whose box the user changed.
struct ChangeRecorder {
    void Changed(host::Object*, int row) { rows << row; }
    QList<int> rows;
};

TEST_F(ComponentsPanel, ARequiredRowStaysCheckedAndOthersReportTheirChange) {
    ChangeRecorder changed;
    panel_->OnCheckChanged = {&changed, &ChangeRecorder::Changed};
    panel_->AddRequired(QStringLiteral("Corvello (required)"), app_.get());
    panel_->AddCheck(QStringLiteral("Help files"), true, part_.get());
    QTest::mouseClick(panel_->CheckBox(0), Qt::LeftButton);
    EXPECT_TRUE(panel_->IsChecked(0));
    QTest::mouseClick(panel_->CheckBox(1), Qt::LeftButton);
    EXPECT_FALSE(panel_->IsChecked(1));
    // A click on a row's caption works its box.
    QTest::mouseClick(panel_->CheckLabel(1), Qt::LeftButton);
    EXPECT_TRUE(panel_->IsChecked(1));
    EXPECT_EQ(changed.rows, QList<int>({1, 1}));
}

TEST_F(ComponentsPanel, ANarrowerPanelWrapsItsLabelsAndGrows) {
    panel_->AddCheck(QStringLiteral("The help files, the sample pictures and the licence "
                                    "agreement in every language of the program"),
                     true, nullptr);
    const int wide = panel_->height();
    panel_->SetBounds(QRect(0, 0, 140, panel_->height()));
    EXPECT_GT(panel_->height(), wide);
    EXPECT_EQ(panel_->CheckLabel(0)->geometry().right(), 140 - 8 - 1);
}

TEST_F(ComponentsPanel, ClearTakesEveryRowAway) {
    panel_->AddTitle(QStringLiteral("Corvello"), app_.get());
    panel_->AddCheck(QStringLiteral("Help files"), true, part_.get());
    panel_->Clear();
    EXPECT_EQ(panel_->CheckCount(), 0);
    EXPECT_TRUE(panel_->TitleLabels().isEmpty());
    EXPECT_TRUE(panel_->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(panel_->height(), 8);
}

} // namespace
