// The report view's column widths: each column its own width or its minimum, the last one
// also the room the others leave, given back when the list narrows again; a column at least
// as wide as its caption and the sample texts it must show, measured again with a larger
// font; a width the user drags becomes the column's own; columns made in a list shown wide
// keep their own widths; a list view, or a tree view that carries the columns, goes with its
// columns fitted, on its own or with its closing window.
#include "appframe/lists/list_view.h"
#include "appframe/lists/report_columns.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>

#include <vector>

using namespace XLoom;

namespace {

struct FitCase {
    const char* name;
    std::vector<int> own;
    std::vector<int> minimum;
    int room;
    std::vector<int> shown;
};

class FittedWidths : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedWidths, AsTheRowSays) {
    const FitCase& c = GetParam();
    EXPECT_EQ(FittedColumnWidths(c.own, c.minimum, c.room), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FittedWidths,
    ::testing::Values(
        FitCase{
            "ANarrowListKeepsTheOwnWidths", {200, 100, 120}, {40, 40, 40}, 300, {200, 100, 120}},
        FitCase{"AWideListGivesTheLastTheRoomLeft",
                {200, 100, 120},
                {40, 40, 40},
                600,
                {200, 100, 300}},
        FitCase{"AMinimumWiderThanTheOwnWidth", {200, 60, 120}, {40, 75, 131}, 300, {200, 75, 131}},
        FitCase{"TheRoomCountsTheOthersAtTheirMinimum",
                {200, 60, 120},
                {40, 75, 40},
                400,
                {200, 75, 125}},
        FitCase{"NoColumns", {}, {}, 300, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class ReportColumns : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* layout = new QVBoxLayout(&form_);
        list_ = host::Construct<TXListView>(nullptr, &form_);
        layout->addWidget(list_);
        list_->SetViewStyle(TXViewStyle::vsReport);
        list_->AddColumn("Name", 200);
        list_->AddColumn("Created", 120);
        list_->AddItem("IMG_0001.JPG")->SetSubItems({"28 Sep 2020 23:59:58"});
        form_.resize(300, 200);
        form_.show();
        QApplication::processEvents();
    }
    void Resize(int width) {
        form_.resize(width, 200);
        QApplication::processEvents();
    }
    int Shown(int column) const { return list_->ReportView()->header()->sectionSize(column); }
    int Room() const { return list_->ReportView()->viewport()->width(); }

    // The width a cell of Text alone needs in Font, as the style lays it out.
    int CellNeeds(const QString& text, const QFont& font) const {
        QStyleOptionViewItem option;
        option.initFrom(list_->ReportView());
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        return list_->ReportView()
            ->style()
            ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list_->ReportView())
            .width();
    }

    QDialog form_;
    TXListView* list_ = nullptr;
};

// The maximized window and then the normal one again: the last column takes the room and
// gives all of it back.
TEST_F(ReportColumns, TheLastColumnGivesBackTheRoomOfAWiderList) {
    EXPECT_EQ(Shown(1), 120);
    Resize(900);
    EXPECT_EQ(Shown(1), Room() - 200);
    EXPECT_GT(Shown(1), 120);
    Resize(300);
    EXPECT_EQ(Shown(1), 120);
    EXPECT_EQ(Shown(0), 200);
}

TEST_F(ReportColumns, AColumnHoldsItsSamplesInTheListsFontAndItsCaption) {
    const QString longest = "Wednesday, 28 September 2020 23:59:58";
    list_->SetColumnSamples(1, {"Unknown", longest});
    const int needs = CellNeeds(longest, list_->ReportView()->font());
    EXPECT_GT(needs, 120);
    EXPECT_EQ(list_->ColumnWidth(1), needs);
    EXPECT_EQ(Shown(1), needs);

    QFont larger = list_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    list_->setFont(larger);
    QApplication::processEvents();
    EXPECT_EQ(list_->ColumnWidth(1), CellNeeds(longest, larger));

    // A caption wider than the column's own width widens it.
    list_->SetColumnCaption(0, QString(60, QLatin1Char('W')));
    EXPECT_GT(list_->ColumnWidth(0), 200);
    EXPECT_GE(Shown(0), QFontMetrics(larger).horizontalAdvance(QString(60, QLatin1Char('W'))));
}

// A drag of a divider (the header resizing a section itself) sets the column's own width;
// the last column dragged wider keeps that width in a narrower list.
TEST_F(ReportColumns, ADraggedWidthIsTheColumnsOwn) {
    QHeaderView* header = list_->ReportView()->header();
    header->resizeSection(0, 150);
    EXPECT_EQ(list_->ColumnWidth(0), 150);
    header->resizeSection(1, 260);
    EXPECT_EQ(list_->ColumnWidth(1), 260);
    Resize(900);
    Resize(300);
    EXPECT_EQ(Shown(0), 150);
    EXPECT_EQ(Shown(1), 260);
}

using ListShownWide = ui_testing::UiTest;

// Columns made while the list is shown wide keep their own widths, the last one taking the
// room the others leave, and give that room back when the list narrows. (The header's own
// stretch of its last section would shrink that column to make room for the next one, and
// the width it left would become the column's own.)
TEST_F(ListShownWide, ColumnsMadeThereKeepTheirOwnWidths) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* list = host::Construct<TXListView>(nullptr, &form);
    layout->addWidget(list);
    list->SetViewStyle(TXViewStyle::vsReport);
    form.resize(900, 200);
    form.show();
    QApplication::processEvents();
    const std::vector<std::pair<QString, int>> columns{
        {"Name", 200}, {"Size", 80}, {"Created", 120}};
    for (const auto& [caption, width] : columns)
        list->AddColumn(caption, width);
    QApplication::processEvents();
    const QTreeView* report = list->ReportView();
    EXPECT_EQ(report->header()->sectionSize(0), 200);
    EXPECT_EQ(report->header()->sectionSize(1), 80);
    EXPECT_EQ(report->header()->sectionSize(2), report->viewport()->width() - 280);
    form.resize(300, 200);
    QApplication::processEvents();
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(report->header()->sectionSize(column), columns[size_t(column)].second)
            << columns[size_t(column)].first.toStdString();
}

// A window holding a list view and a bare tree view that carries columns of its own, both
// in the report view with the last column wider than its own width, shown.
class ListsThatGo : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = new QDialog;
        auto* layout = new QVBoxLayout(window_);
        list_ = host::Construct<TXListView>(nullptr, window_.data());
        list_->SetViewStyle(TXViewStyle::vsReport);
        list_->AddColumn("Name", 200);
        list_->AddColumn("Created", 120);
        list_->AddItem("IMG_0001.JPG")->SetSubItems({"28 Sep 2020 23:59:58"});
        layout->addWidget(list_);
        tree_ = new QTreeView(window_);
        auto* model = new QStandardItemModel(1, 2, tree_);
        model->setHorizontalHeaderLabels({"Name", "Created"});
        auto* columns = new TXReportColumns(tree_);
        tree_->setModel(model);
        columns->Add(200);
        columns->Add(120);
        columns->Measure();
        layout->addWidget(tree_);
        window_->resize(900, 400);
        window_->show();
        QApplication::processEvents();
        for (const QTreeView* view : {list_->ReportView(), tree_.data()})
            ASSERT_GT(view->header()->sectionSize(1), 120);
    }
    void TearDown() override {
        delete window_;
        UiTest::TearDown();
    }

    QPointer<QDialog> window_;
    QPointer<TXListView> list_;
    QPointer<QTreeView> tree_;
};

// Nothing of a view is asked once its destruction began (the sanitizer build stops at once
// when it is).
TEST_F(ListsThatGo, EachOnItsOwn) {
    list_->Free();
    delete tree_;
    EXPECT_TRUE(list_.isNull());
    EXPECT_TRUE(tree_.isNull());
}

TEST_F(ListsThatGo, WithTheirWindowAsItCloses) {
    window_->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(window_->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(list_.isNull());
    EXPECT_TRUE(tree_.isNull());
}

} // namespace
