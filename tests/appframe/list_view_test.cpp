// The list view: the click cycle of column sorting (stable, and back to the exact order of
// adding), columns without sort items, failing comparisons, checks by group, sections and
// the grouped icon view's hit areas, pictures asked only for what is seen, whole items in the
// rows of a grouped report. Renders the report and the grouped thumbnail views in both skins
// to build/screens/list_view.png.
#include "appframe/lists/list_view.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "tests/appframe/ui_harness.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <set>
#include <stdexcept>

using namespace XLoom;

namespace {

// Drives a TXListView and its item list by public calls and by simulated mouse and key input, then
// compares order, checks, selection, geometry and painted pixels with expected values. Small fill
// helpers build the lists, and expectations name an item by its insertion index, which sorting and
// grouping leave unchanged. Tests with a table of cases have fixtures of their own; the others
// share this plain one. Where real geometry, focus or painting matters, the window is shown and
// waited for before rectangles are read or events sent. Handlers and picture sources record their
// calls in local lists, which are cleared or installed late when earlier calls must not count.
class ListView : public ui_testing::UiTest {};

// Order() holds insertion indices in the order shown, and Item() takes such an index, so the
// result reads the list as displayed. Sorted by size, the list of FillSized has the order 1 4 0 2
// 5 3, which reads b e d f c a.
QStringList Captions(const TXCustomListView& view) {
    QStringList captions;
    for (int insertion : view.Items()->Order())
        captions << view.Items()->Item(insertion)->Caption();
    return captions;
}

// Items a..f with sizes whose keys repeat, so that stability shows.
void FillSized(TXCustomListView& view) {
    view.AddColumn("Name", 120);
    view.AddColumn("Size", 60);
    // The sizes form three sets of ties: 1 for b and e, 2 for d, f and c, 3 for a alone. The names
    // within a set are not all in alphabetical order as added, so a sort that broke ties by name
    // would give d, c, f or c, d, f instead of d, f, c and be noticed.
    const QList<QPair<QString, QString>> rows = {{"d", "2"}, {"b", "1"}, {"f", "2"},
                                                 {"a", "3"}, {"e", "1"}, {"c", "2"}};
    for (const auto& [name, size] : rows)
        view.AddItem(name)->SetSubItems({size});
    // A sort item serves the column at its own position: the caption comparison is column 0, the
    // sub-item comparison column 1. The order of these two calls therefore matters, and a column
    // added afterwards has no sort item until a third handler is added.
    view.SortItems().AddCompareHandler(CompareByCaption);
    view.SortItems().AddCompareHandler(CompareBySubItem);
    // Switching column sorting on does not sort by itself: the NoClick case still expects the
    // order of adding after this call.
    view.SetColumnSort(true);
}

// One row of the click table. The name becomes the suffix of the generated test, so it must be
// unique in the table and made of letters, digits or underscores. The direction is expected of
// both the sorting and the arrow in the header.
struct ClickCase {
    const char* name;
    int clicks;
    QStringList order;
    uint8_t direction;
};

class SortCycle : public ui_testing::UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SortCycle, ClicksOnTheSizeColumnStepTheDirection) {
    const ClickCase& c = GetParam();
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    // The clicks go round three steps: none, ascending, descending and none again. Three clicks
    // thus end where zero began, and four give the result of one.
    for (int i = 0; i < c.clicks; ++i)
        view.ColumnClick(1);
    EXPECT_EQ(Captions(view), c.order);
    EXPECT_EQ(view.SortDirection(), c.direction);
    EXPECT_EQ(view.ArrowDirection(), c.direction);
    // With no direction in force no column carries the arrow, which reads as -1; the header's own
    // sort indicator must be hidden at the same time.
    EXPECT_EQ(view.ArrowColumn(), c.direction == sdNone ? -1 : 1);
    QHeaderView* header = view.ReportView()->header();
    EXPECT_EQ(header->isSortIndicatorShown(), c.direction != sdNone);
}

// Descending is not the ascending list read backwards. By size it gives a (3), then d f c (2),
// then b e (1), with ties still in the order of adding; a plain reversal would give a c f d e b.
INSTANTIATE_TEST_SUITE_P(
    Rows, SortCycle,
    ::testing::Values(ClickCase{"NoClick", 0, {"d", "b", "f", "a", "e", "c"}, sdNone},
                      // Equal sizes keep the order they were added in, both ways.
                      ClickCase{"Ascending", 1, {"b", "e", "d", "f", "c", "a"}, sdAscending},
                      ClickCase{"Descending", 2, {"a", "d", "f", "c", "b", "e"}, sdDescending},
                      ClickCase{
                          "BackToTheOrderOfAdding", 3, {"d", "b", "f", "a", "e", "c"}, sdNone},
                      ClickCase{"AscendingAgain", 4, {"b", "e", "d", "f", "c", "a"}, sdAscending}),
    [](const auto& info) { return std::string(info.param.name); });

// The clicks are column indices, pressed in turn. The column is the sorted one expected
// afterwards, and it is kept even when the direction ends at none: AnotherAfterDescending expects
// column 0 with sdNone, while the arrow column is then -1.
struct ColumnsCase {
    const char* name;
    QList<int> clicks;
    int column;
    uint8_t direction;
    QStringList order;
};

class ColumnSteps : public ui_testing::UiTest, public ::testing::WithParamInterface<ColumnsCase> {};

// A click makes its column the sorted one and steps the direction on from the one in force
// (none, ascending, descending, none), also when another column was sorted before.
TEST_P(ColumnSteps, TheStepContinuesFromTheCurrentDirection) {
    const ColumnsCase& c = GetParam();
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    for (int column : c.clicks)
        view.ColumnClick(column);
    EXPECT_EQ(view.SortColumn(), c.column);
    EXPECT_EQ(view.SortDirection(), c.direction);
    EXPECT_EQ(view.ArrowColumn(), c.direction == sdNone ? -1 : c.column);
    EXPECT_EQ(Captions(view), c.order);
}

// The direction follows from the number of clicks alone, the column from the last click. For {1,
// 0} the first click sorts sizes ascending and the second moves to the names but steps on to
// descending, giving f to a. For {1, 1, 0} the third click steps to none, so the names are not
// sorted at all and the order of adding returns.
INSTANTIATE_TEST_SUITE_P(
    Rows, ColumnSteps,
    ::testing::Values(
        ColumnsCase{
            "FirstClickOnAnUnsortedList", {0}, 0, sdAscending, {"a", "b", "c", "d", "e", "f"}},
        ColumnsCase{
            "AnotherAfterAscending", {1, 0}, 0, sdDescending, {"f", "e", "d", "c", "b", "a"}},
        ColumnsCase{"AnotherAfterDescending", {1, 1, 0}, 0, sdNone, {"d", "b", "f", "a", "e", "c"}},
        ColumnsCase{"AnotherAfterTheUnsortedStep",
                    {1, 1, 1, 0},
                    0,
                    sdAscending,
                    {"a", "b", "c", "d", "e", "f"}},
        ColumnsCase{"ThenOnItself", {1, 0, 0}, 0, sdNone, {"d", "b", "f", "a", "e", "c"}},
        ColumnsCase{"BackAndForth", {0, 1, 1}, 1, sdNone, {"d", "b", "f", "a", "e", "c"}},
        ColumnsCase{"RoundTheSteps", {1, 0, 0, 1}, 1, sdAscending, {"b", "e", "d", "f", "c", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListView, AClickOnAColumnWithoutSortItemOnlyReportsTheClick) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    // FillSized added two sort items, for columns 0 and 1, so this third column, index 2, has
    // none.
    view.AddColumn("Date", 80);
    view.ColumnClick(1);
    QList<int> clicked;
    // Installed after the click on column 1, so the list records just the click on column 2. That
    // click must still reach the handler while column, direction, arrow and order stay as the
    // earlier click left them.
    view.OnColumnClick = [&](int column) { clicked << column; };
    view.ColumnClick(2);
    EXPECT_EQ(clicked, QList<int>({2}));
    EXPECT_EQ(view.SortColumn(), 1);
    EXPECT_EQ(view.SortDirection(), sdAscending);
    EXPECT_EQ(view.ArrowColumn(), 1);
    EXPECT_EQ(Captions(view), QStringList({"b", "e", "d", "f", "c", "a"}));
}

TEST_F(ListView, ASortColumnBeyondTheSortItemsSortsNothing) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    // The order of these two calls matters. Setting the direction first sorts by the caption
    // column and gives a to f; moving on to column 7, which has no sort item, then leaves that
    // order standing and takes the arrow away. Had nothing been sorted before, the list would read
    // d b f a e c.
    view.SetSortDirection(sdAscending);
    view.SetSortColumn(7);
    EXPECT_EQ(Captions(view), QStringList({"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(view.ArrowDirection(), sdNone);
}

TEST_F(ListView, AComparisonThatThrowsCountsAsEqual) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    // Both handlers of FillSized are dropped, so the one added next is at position 0 and answers
    // the click on column 0.
    view.SortItems().Clear();
    view.SortItems().AddCompareHandler(
        [](const TXListItem& a, const TXListItem& b, TXSortParam) -> int {
            // With a equal to everything, the comparison is no longer consistent: b ties with a
            // and a ties with c, yet b comes before c. The final order then depends on which pairs
            // the sort happens to compare, so the test asserts no order, just that nothing is
            // thrown out of the click, the direction steps on and all six items remain.
            if (a.Caption() == "a" || b.Caption() == "a")
                throw std::runtime_error("unreadable");
            return QString::compare(a.Caption(), b.Caption());
        });
    EXPECT_NO_THROW(view.ColumnClick(0));
    EXPECT_EQ(view.SortDirection(), sdAscending);
    EXPECT_EQ(view.Items()->Count(), 6);
}

// Items 0-5 in groups 10, 20, 10, 99 (unknown), 20, 10.
void FillGrouped(TXCustomListView& view) {
    view.SetGroupView(true);
    view.SetCheckboxes(true);
    // The groups are added as 20, 10, 30, not in the order of their ids, so that the tests can
    // tell the order of adding groups from an order by id. Group 30 gets no item and stands for a
    // known but empty group.
    view.AddGroup(20, "Videos");
    view.AddGroup(10, "Photos");
    view.AddGroup(30, "Audio");
    const int groups[] = {10, 20, 10, 99, 20, 10};
    for (int i = 0; i < 6; ++i)
        view.AddItem(QString("item %1").arg(i), groups[i]);
}

// One character per item, placed by insertion index and not by the place on screen. Checking group
// 10 of FillGrouped, which holds items 0, 2 and 5, gives x.x..x.
QString CheckPattern(const TXCustomListView& view) {
    QString pattern;
    for (int i = 0; i < view.Items()->Count(); ++i)
        pattern += view.Items()->Item(i)->Checked() ? 'x' : '.';
    return pattern;
}

// The action runs on a freshly filled view in which no item is checked yet. The pattern is the
// expected result of CheckPattern, one character for each of the six items.
struct CheckCase {
    const char* name;
    std::function<void(TXCustomListView&)> act;
    QString pattern;
};

class Checks : public ui_testing::UiTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(Checks, SetTheChecksOfTheirItems) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillGrouped(view);
    GetParam().act(view);
    EXPECT_EQ(CheckPattern(view), GetParam().pattern);
}

// CheckAll also reaches item 3, whose group 99 was never added, so its place is an x as well.
// UncheckGroup starts from xxxxxx and clears items 1 and 4 of group 20, leaving x.xx.x. Checking
// the empty group 30 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, Checks,
    ::testing::Values(CheckCase{"CheckAll", [](auto& v) { v.CheckAll(); }, "xxxxxx"},
                      CheckCase{"UncheckAll",
                                [](auto& v) {
                                    v.CheckAll();
                                    v.UncheckAll();
                                },
                                "......"},
                      CheckCase{"CheckGroup", [](auto& v) { v.CheckGroup(10); }, "x.x..x"},
                      CheckCase{"UncheckGroup",
                                [](auto& v) {
                                    v.CheckAll();
                                    v.UncheckGroup(20);
                                },
                                "x.xx.x"},
                      CheckCase{"EmptyGroup", [](auto& v) { v.CheckGroup(30); }, "......"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListView, SectionsFollowTheGroupsWithUnknownGroupsLast) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillGrouped(view);
    const auto& sections = view.Items()->Sections();
    // The size is asserted, not merely expected, because the lines below index into the sections
    // and would read past the end of a shorter list.
    ASSERT_EQ(sections.size(), 3u); // the empty Audio group is not shown
    EXPECT_EQ(sections[0].Group.Header, "Videos");
    EXPECT_EQ(sections[0].Items, std::vector<int>({1, 4}));
    EXPECT_EQ(sections[1].Items, std::vector<int>({0, 2, 5}));
    // Item 3 belongs to the unknown group 99; it is neither lost nor put into another group but
    // goes to a last section without a title.
    EXPECT_FALSE(sections[2].Titled);
    EXPECT_EQ(sections[2].Items, std::vector<int>({3}));
    // The report shows groups as parent rows; an item added later joins its group.
    TXListItems* model = view.Items();
    EXPECT_EQ(model->rowCount(), 3);
    // Videos held items 1 and 4, so the new item, insertion index 6, becomes its third child: row
    // 2 below the top-level row 0. IndexOf and ItemAt are checked against each other in both
    // directions, as the report needs the two mappings to agree.
    view.AddItem("late", 20);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 3);
    EXPECT_EQ(model->IndexOf(model->Item(6)).row(), 2);
    EXPECT_EQ(model->ItemAt(model->index(2, 0, model->index(0, 0))), model->Item(6));
}

TEST_F(ListView, IconViewTogglesChecksAndCollapsesGroupsByClicks) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillGrouped(view);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TXGroupedIconView* icons = view.IconView();
    TXListItem* item = view.Items()->Item(2);
    // Rectangles are read after the window is exposed, when the view has its size and layout. An
    // empty check rectangle would send the click to a meaningless point, hence the assertion
    // before it.
    const QRect check = icons->CheckRect(item);
    ASSERT_FALSE(check.isEmpty());
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, check.center());
    EXPECT_TRUE(item->Checked());
    EXPECT_EQ(view.Selected(), item);
    // A click on the picture selects without changing the check.
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, icons->ItemRect(item).center());
    EXPECT_TRUE(item->Checked());
    // The Photos title collapses its group; the Videos items above keep their place.
    const QRect videos = icons->ItemRect(view.Items()->Item(1));
    // HeaderRect takes the position of the section, not the id of the group: Photos is section 1
    // because it was added second, while GroupCollapsed asks for its id, 10. Item 2 belongs to
    // that group, so its rectangle is empty while the group is closed and returns after a second
    // click on the title.
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, icons->HeaderRect(1).center());
    EXPECT_TRUE(view.Items()->GroupCollapsed(10));
    EXPECT_TRUE(icons->ItemRect(item).isEmpty());
    EXPECT_EQ(icons->ItemRect(view.Items()->Item(1)), videos);
    EXPECT_EQ(icons->ItemAt(videos.center()), view.Items()->Item(1));
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, icons->HeaderRect(1).center());
    EXPECT_FALSE(icons->ItemRect(item).isEmpty());
}

// Both the start and the expected current item are insertion indices, not positions on screen.
struct KeyCase {
    const char* name;
    int start;
    QList<Qt::Key> keys;
    int current;
};

class IconKeys : public ui_testing::UiTest, public ::testing::WithParamInterface<KeyCase> {};

// Sections: Videos 1 4, Photos 0 2 5, untitled 3; one row each at this width.
TEST_P(IconKeys, MoveTheCurrentItemInReadingOrderAcrossGroups) {
    const KeyCase& c = GetParam();
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillGrouped(view);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The keys act from the current item, so it is set to the start of the case before the first
    // key is sent.
    view.SetSelected(view.Items()->Item(c.start));
    for (Qt::Key key : c.keys)
        QTest::keyClick(view.IconView(), key);
    ASSERT_NE(view.Selected(), nullptr);
    EXPECT_EQ(view.Selected()->InsertionIndex(), c.current);
}

// Read across the groups, the items run 1 4, 0 2 5, 3. Right from 4, the end of Videos, goes on to
// 0. Down from 2 reaches 3, the single item of the last section. Up from 0 lands on 4, the last
// item of Videos, not on 1, the first. Left from 1 and Right from 3 stay where they are, so the
// ends do not wrap round.
INSTANTIATE_TEST_SUITE_P(Rows, IconKeys,
                         ::testing::Values(KeyCase{"RightWithinAGroup", 0, {Qt::Key_Right}, 2},
                                           KeyCase{"RightIntoTheNextGroup", 4, {Qt::Key_Right}, 0},
                                           KeyCase{"DownIntoTheNextGroup", 2, {Qt::Key_Down}, 3},
                                           KeyCase{"UpIntoThePreviousGroup", 0, {Qt::Key_Up}, 4},
                                           KeyCase{"LeftAtTheStartStays", 1, {Qt::Key_Left}, 1},
                                           KeyCase{"RightAtTheEndStays", 3, {Qt::Key_Right}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Captions of the icon views wrap between the words of a file name, never inside one; the
// width of each case is that of the text before "|".
TEST_F(ListView, IconCaptionsBreakBetweenWordsOfTheName) {
    const QFontMetrics metrics(QApplication::font());
    // The widths are measured with the same metrics that wrap the text, so the cases hold for
    // whatever font is installed. A dot moves to the next line with its extension, while an
    // underscore or hyphen stays at the end of the first line and a space at the break is dropped.
    // A space is preferred to a dot: "carved 0007.jpg", one letter too wide, breaks after "carved"
    // and not before ".jpg".
    const struct {
        const char* text;
        const char* fits;
        QStringList lines;
    } cases[] = {
        {"IMG_2041.JPG", "IMG_2041.JPG", {"IMG_2041.JPG"}},
        {"MVI_2043.MOV", "MVI_2043.MO", {"MVI_2043", ".MOV"}},
        {"carved 0007.jpg", "carved 00", {"carved", "0007.jpg"}},
        {"carved 0007.jpg", "carved 0007.jp", {"carved", "0007.jpg"}},
        {"IMG_2041 copy.JPG", "IMG_2041 copy.J", {"IMG_2041", "copy.JPG"}},
        {"  leading.jpg", "  leading.j", {"leading", ".jpg"}},
        {"IMG_20230815_143022.jpg", "IMG_20230815_14", {"IMG_20230815_", "143022.jpg"}},
        {"trip-to-sea.png", "trip-to-s", {"trip-to-", "sea.png"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapCaption(c.text, metrics, metrics.horizontalAdvance(c.fits)), c.lines)
            << c.text;
    // A single long word stays on one line, elided in its middle.
    const int width = metrics.horizontalAdvance("PANORAMA0");
    // The word has 16 characters, the width is that of the first nine, and there is no place to
    // break it. The result must be one entry, with the ellipsis (U+2026) inside it, that is no
    // wider than the limit.
    const QStringList word = WrapCaption("PANORAMA00012345", metrics, width);
    ASSERT_EQ(word.size(), 1);
    EXPECT_TRUE(word[0].startsWith("PAN") && word[0].contains(QChar(0x2026)))
        << word[0].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(word[0]), width);
}

// A camera's file names are read whole under their icons, in any font size.
TEST_F(ListView, ACamerasFileNameFitsOnOneLineUnderItsIcon) {
    for (int points : {9, 12}) {
        SCOPED_TRACE(points);
        host::Owned<TXListView> owned(host::Construct<TXListView>());
        TXListView& view = *owned;
        QFont font = view.font();
        font.setPointSize(points);
        // The font is set before the item is added and measured, and a new view is made for each
        // size, so nothing laid out for 9 points is left over at 12.
        view.setFont(font);
        view.SetViewStyle(TXViewStyle::vsIcon);
        view.SetLargeImages({{72, 72}, {}});
        TXListItem* item = view.AddItem("DSCN0042.JPG");
        view.resize(600, 400);
        const QFontMetrics metrics(view.IconView()->font());
        const int textWidth = view.IconView()->ItemRect(item).width() - 2 * 4;
        // Wrapping or eliding would either split the name into two entries or change its text, so
        // equality with the one unchanged name proves that it fits whole.
        EXPECT_EQ(WrapCaption(item->Caption(), metrics, textWidth), QStringList{"DSCN0042.JPG"});
    }
}

TEST_F(ListView, PicturesAreDrawnOnlyForItemsInSight) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    view.SetViewStyle(TXViewStyle::vsIcon);
    view.SetLargeImages({{64, 64}, {}});
    std::set<int> asked;
    // The source notes which items it is asked for, so the set tells what was drawn. The limit is
    // 8 << 20, or 8,388,608 bytes; at four bytes a pixel a 64 by 64 picture takes 16,384, so about
    // 512 of them fit, far fewer than the 5000 items.
    view.SetPictureSource(
        [&](const TXListItem& item, QSize size) {
            asked.insert(item.InsertionIndex());
            return ui_testing::MakeDiscPicture(size, Qt::darkCyan);
        },
        8 << 20);
    view.Items()->BeginUpdate();
    for (int i = 0; i < 5000; ++i)
        view.AddItem(QString("photo %1.jpg").arg(i));
    view.Items()->EndUpdate();
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ui_testing::RenderWidget(&view);
    // Without this assertion the loop below would pass on an empty set, having checked nothing.
    ASSERT_FALSE(asked.empty());
    TXGroupedIconView* icons = view.IconView();
    // This has to run before the scrolling: the rectangles are compared with the viewport as it
    // stands, and the items drawn first lie above it once the view is at the end.
    for (int insertion : asked)
        EXPECT_TRUE(
            icons->ItemRect(view.Items()->Item(insertion)).intersects(icons->viewport()->rect()))
            << insertion;
    // Scrolled to the end, the last item is drawn.
    icons->verticalScrollBar()->setValue(icons->verticalScrollBar()->maximum());
    ui_testing::RenderWidget(&view);
    EXPECT_TRUE(asked.count(4999));
    EXPECT_LE(view.Pictures().UsedBytes(), view.Pictures().MaxBytes());
}

TEST_F(ListView, ASelectionChangeTellsTheItemLeftThenTheItemTaken) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    FillSized(view);
    QStringList heard;
    view.OnSelectItem = [&](TXListItem* item, bool selected) {
        heard << QString("%1 %2").arg(item->Caption(), selected ? "selected" : "deselected");
    };
    TXListItems* items = view.Items();
    // Nothing is selected yet, so the first call tells of one item. The second tells of d left
    // before b taken, and selecting null tells just of b left: four entries for three calls.
    view.SetSelected(items->Item(0));
    view.SetSelected(items->Item(1));
    view.SetSelected(nullptr);
    EXPECT_EQ(heard, QStringList({"d selected", "d deselected", "b selected", "b deselected"}));
    // The report view's current row moves the selection the same way.
    heard.clear();
    view.SetViewStyle(TXViewStyle::vsReport);
    // The selection was empty when the record was cleared, so moving to f gives a single entry and
    // moving on to a gives the pair. The change of view style must add no entry of its own.
    view.ReportView()->setCurrentIndex(items->IndexOf(items->Item(2)));
    view.ReportView()->setCurrentIndex(items->IndexOf(items->Item(3)));
    EXPECT_EQ(heard, QStringList({"f selected", "f deselected", "a selected"}));
}

// After the list was emptied and filled again, nothing of the first list shows: no selected
// or current item, no kept picture; the first click on an item selects it.
TEST_F(ListView, ASecondListKeepsNothingOfTheFirst) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    view.SetLargeImages({{64, 64}, {}});
    QStringList drawn;
    view.SetPictureSource(
        [&](const TXListItem& item, QSize size) {
            drawn << item.Caption();
            return ui_testing::MakeDiscPicture(size, Qt::darkCyan);
        },
        8 << 20);
    for (const char* name : {"first 0", "first 1", "first 2"})
        view.AddItem(name);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetSelected(view.Items()->Item(1));
    ui_testing::RenderWidget(&view);
    QList<TXListItem*> heard;
    // Installed after item 1 of the first list was selected, so just the events from Clear()
    // onwards count. Items that lose the selection are left out: the test asks whether emptying
    // and refilling selects anything by itself.
    view.OnSelectItem = [&](TXListItem* item, bool selected) {
        if (selected)
            heard << item;
    };
    view.Items()->Clear();
    for (const char* name : {"second 0", "second 1", "second 2"})
        view.AddItem(name);
    EXPECT_EQ(view.Selected(), nullptr);
    EXPECT_EQ(view.IconView()->Current(), nullptr);
    EXPECT_TRUE(heard.isEmpty());
    // What was drawn for the first list is forgotten here. If a picture were kept from it and
    // reused for a new item at the same index, the source would not be asked and that caption
    // would be missing from the expected three.
    drawn.clear();
    ui_testing::RenderWidget(&view);
    EXPECT_EQ(drawn, QStringList({"second 0", "second 1", "second 2"}));
    TXListItem* second1 = view.Items()->Item(1);
    TXGroupedIconView* icons = view.IconView();
    // The clicked item has the same index, 1, as the one selected in the first list. A view that
    // still remembered that index would see no change in this click, and the handler would not be
    // told.
    QTest::mouseClick(icons->viewport(), Qt::LeftButton, {}, icons->ItemRect(second1).center());
    EXPECT_EQ(heard, QList<TXListItem*>({second1}));
}

TEST_F(ListView, IsAComponentWithColumnSortPublished) {
    host::Owned<XCore::TXComponent> form(host::Construct<XCore::TXComponent>());
    // The form is given as the owner and the test does not delete the view itself. The QPointer
    // turns null when the view is destroyed, which is how the end of the test sees that resetting
    // the form took the view with it.
    QPointer<TXListView> view = host::Construct<TXListView>(form.get());
    view->SetName("RecoveredList");
    EXPECT_EQ(form->FindComponent("RecoveredList"), view.data());
    const host::PropertyInfo* columnSort = view->ClassType().FindProperty("ColumnSort");
    ASSERT_NE(columnSort, nullptr);
    // The property is found by its name and set from text, then read back through the ordinary
    // getter, which shows that the published property and the member are the same setting.
    EXPECT_TRUE(columnSort->SetText(*view, "True"));
    EXPECT_TRUE(view->ColumnSort());
    form.reset();
    EXPECT_TRUE(view.isNull());
}

TEST_F(ListView, TakesThePicturesOfAConvertedImageList) {
    host::ImageList converted;
    // Width and height differ, so an exchange of the two would show in the size.
    converted.Reset(22, 16);
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)})
        converted.Add(
            ui_testing::MakeDiscPicture({22, 16}, color).convertToFormat(QImage::Format_ARGB32));
    const TXImageList images = ToListImages(converted);
    EXPECT_EQ(images.Size, QSize(22, 16));
    ASSERT_EQ(images.Pictures.size(), 2);
    // The point (11, 8) is the middle of a 22 by 16 picture, inside the disc, and blue was added
    // second. Index 2 is one past the last picture and must give a null picture instead of
    // failing.
    EXPECT_EQ(images.Picture(1).toImage().pixelColor(11, 8), QColor(Qt::blue));
    EXPECT_TRUE(images.Picture(2).isNull());
}

// A thumbnail-like picture: a soft gradient with a disc, coloured by index.
QImage SamplePicture(int index, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const QColor hues[] = {QColor(70, 130, 180), QColor(205, 133, 63), QColor(60, 179, 113),
                           QColor(147, 112, 219), QColor(220, 90, 90)};
    // The five hues repeat, so item 5 has the colour of item 0; the index must not be negative.
    const QColor base = hues[index % 5];
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, base.lighter(150));
    gradient.setColorAt(1, base.darker(130));
    painter.fillRect(picture.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() / 3, size.height() / 3), size.width() / 6,
                        size.width() / 6);
    // The picture returned is a quarter lower than the size asked for: 96 by 96 gives 96 by 72.
    // The views are thus also shown with pictures that do not fill their square.
    return picture.scaled(size.width(), size.height() * 3 / 4);
}

void FillFoundFiles(TXCustomListView& view) {
    // The name column holds the longest name whole beside its check box and icon.
    view.AddColumn("Name", 290);
    view.AddColumn("Size", 70);
    view.AddColumn("Type", 60);
    view.SetGroupView(true);
    view.SetCheckboxes(true);
    view.AddGroup(1, "Photos");
    view.AddGroup(2, "Videos");
    // The small pictures are picked by image index, 0 for photos and 1 for videos. The large list
    // below has a size but no pictures, as those come from the source per item.
    TXImageList small{{16, 16}, {}};
    for (const QColor& color : {QColor(70, 130, 180), QColor(205, 133, 63)})
        small.Pictures << QPixmap::fromImage(ui_testing::MakeDiscPicture({16, 16}, color));
    view.SetSmallImages(small);
    view.SetLargeImages({{96, 96}, {}});
    view.SetPictureSource([](const TXListItem& item,
                             QSize size) { return SamplePicture(item.InsertionIndex(), size); },
                          16 << 20);
    const char* names[] = {"IMG_0412.JPG", "IMG_0413.JPG", "Holiday at the lake, evening.jpg",
                           "DSC00017.JPG", "MOV_0031.MP4", "IMG_0415.JPG",
                           "clip 2.mov"};
    const char* sizes[] = {"2.4 MB", "2.1 MB", "3.8 MB", "1.2 MB", "48.0 MB", "2.4 MB", "12.7 MB"};
    for (int i = 0; i < 7; ++i) {
        // Both spellings are tried because contains() is case-sensitive. MOV_0031.MP4 counts as a
        // video by the start of its name, "clip 2.mov" by its extension; the other five names are
        // photos.
        const bool video = QString(names[i]).contains("MOV") || QString(names[i]).contains("mov");
        TXListItem* item = view.AddItem(names[i], video ? 2 : 1);
        item->SetSubItems({sizes[i], video ? "Video" : "Photo"});
        item->SetImageIndex(video ? 1 : 0);
        // Leaves items 1 and 4 unchecked and checks the other five, so that both states appear in
        // the pictures.
        item->SetChecked(i % 3 != 1);
    }
    // Three sort items for three columns. The sub-item comparison is added twice because it learns
    // from the sort parameter which column it compares, so Size and Type can share it. The click
    // at the end sorts by name, ascending.
    view.SortItems().AddCompareHandler(CompareByCaption);
    view.SortItems().AddCompareHandler(CompareBySubItem);
    view.SortItems().AddCompareHandler(CompareBySubItem);
    view.SetColumnSort(true);
    view.ColumnClick(0);
}

QImage RenderListForm(const QString& skin, TXViewStyle style) {
    ui_testing::SkinnedTestForm form(skin);
    form.setWindowTitle(style == TXViewStyle::vsReport ? "Found files: details" : "Found files");
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(8, 8, 8, 8);
    // The view is given no owner, but the layout makes it a child of the form, so it is destroyed
    // with the form when the function returns.
    auto* view = host::Construct<TXListView>(nullptr, &form);
    layout->addWidget(view);
    FillFoundFiles(*view);
    view->SetViewStyle(style);
    form.resize(460, 380);
    form.show();
    // An ASSERT macro cannot be used here: it returns without a value, and this function returns
    // an image.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    view->SetSelected(view->Items()->Item(2));
    // Lets pending layout and paint events run, so that the picture shows the selection just made.
    QApplication::processEvents();
    return ui_testing::RenderPicture(&form);
}

// In a grouped report every row is as high as an item needs for its check box, its picture
// and its text (the rows share the height of the first, a group's title), in both skins.
TEST_F(ListView, AGroupedReportsRowsHoldWholeItems) {
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()}) {
        SCOPED_TRACE(skin.toStdString());
        ui_testing::SkinnedTestForm form(skin);
        auto* layout = new QVBoxLayout(&form);
        auto* view = host::Construct<TXListView>(nullptr, &form);
        layout->addWidget(view);
        FillFoundFiles(*view);
        view->SetViewStyle(TXViewStyle::vsReport);
        form.resize(460, 380);
        form.show();
        QApplication::processEvents();
        const QTreeView* report = view->ReportView();
        for (int i = 0; i < view->Items()->Count(); ++i) {
            const QModelIndex index = view->Items()->IndexOf(view->Items()->Item(i));
            // The row's real height is compared with what the delegate asks for. The rectangle of
            // an item in a closed group is empty, with height 0, so the test also relies on the
            // groups being open.
            EXPECT_GE(report->visualRect(index).height(), report->sizeHintForIndex(index).height())
                << view->Items()->Item(i)->Caption().toStdString();
        }
    }
}

TEST_F(ListView, ReportAndThumbnailViewsInBothSkins) {
    // Checked first, because without the project skin half of the pictures would not show what
    // their labels say.
    ASSERT_TRUE(SelectSkin(ProjectStyleName()));
    // Pictures and labels are matched by position: two skins times three styles give six of each.
    // The test judges that the sheet was written, as an empty result means it was not; the look
    // itself is left to whoever opens the picture.
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {SystemStyleName(), ProjectStyleName()})
        for (TXViewStyle style :
             {TXViewStyle::vsReport, TXViewStyle::vsIcon, TXViewStyle::vsSmallIcon}) {
            pictures << RenderListForm(skin, style);
            labels << QString("\"%1\": %2")
                          .arg(skin, style == TXViewStyle::vsReport ? "report, sorted by name"
                                     : style == TXViewStyle::vsIcon ? "thumbnails"
                                                                    : "small icons");
        }
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "list_view").isEmpty());
}

// The pixels of the band along the top of Cell (above its picture and check box) that are not
// the list's ground; Cell in the view's coordinates, the picture in the screen's pixels.
int MarkedRingPixels(const QImage& picture, const QRect& cell, const QColor& ground) {
    // The cell is scaled from the view's units to the picture's pixels. At a ratio of 2 a cell at
    // (10, 20), 80 wide, gives a band at (20, 40) of 160 by 6. At 1.25 a top of 10 becomes 12.5 to
    // 16.25, which is rounded outwards to rows 12 to 16. Clipping to the picture keeps a cell that
    // is partly out of sight from reading pixels that do not exist.
    const qreal ratio = picture.devicePixelRatio();
    const QRect band =
        QRectF(cell.left() * ratio, cell.top() * ratio, cell.width() * ratio, 3 * ratio)
            .toAlignedRect() &
        picture.rect();
    int marked = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            marked += picture.pixelColor(x, y) != ground;
    return marked;
}

struct FocusCase {
    const char* name;
    TXViewStyle style;
    bool focused;
};

class FocusFrame : public ui_testing::UiTest, public ::testing::WithParamInterface<FocusCase> {};

// The current item carries the platform's focus frame while the view has the keyboard, and
// only then; reached by the keyboard, a view without a current item makes its first one
// current, so that the frame shows where the keys act.
TEST_P(FocusFrame, MarksTheCurrentItemWhileTheViewHasTheKeyboard) {
    const FocusCase& c = GetParam();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    // Added to the layout and created before the view, the button comes ahead of it in the tab
    // order. It takes the focus first, so that one Tab reaches the view, or so that the view stays
    // without the keyboard.
    auto* before = new QPushButton("Before", &window);
    layout->addWidget(before);
    auto* view = host::Construct<TXListView>(nullptr, &window);
    layout->addWidget(view);
    view->SetViewStyle(c.style);
    view->SetCheckboxes(true);
    view->SetLargeImages({{32, 32}, {}});
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        view->AddItem(name);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window, not just a visible one; otherwise hasFocus() would be
    // false below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    TXGroupedIconView* icons = view->IconView();
    if (c.focused) {
        // No item is selected by the test here: the focus arriving by Tab must itself make the
        // first item the selected one.
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(icons->hasFocus());
        EXPECT_EQ(view->Selected(), view->Items()->Item(0));
    } else {
        // The same item is made current without the keyboard, so the two kinds of case differ just
        // in focus. Finding no marked pixel then also shows that being selected paints nothing in
        // the top band.
        view->SetSelected(view->Items()->Item(0));
    }
    const QImage picture = ui_testing::RenderWidget(icons->viewport());
    const QRect cell = icons->ItemRect(view->Items()->Item(0));
    const QColor ground = icons->viewport()->palette().color(QPalette::Base);
    EXPECT_EQ(MarkedRingPixels(picture, cell, ground) > 0, c.focused);
    // Another item's cell carries no frame.
    EXPECT_EQ(MarkedRingPixels(picture, icons->ItemRect(view->Items()->Item(1)), ground), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FocusFrame,
    ::testing::Values(FocusCase{"IconsFocused", TXViewStyle::vsIcon, true},
                      FocusCase{"IconsWithoutTheKeyboard", TXViewStyle::vsIcon, false},
                      FocusCase{"SmallIconsFocused", TXViewStyle::vsSmallIcon, true},
                      FocusCase{"SmallIconsWithoutTheKeyboard", TXViewStyle::vsSmallIcon, false}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Act { Return, Enter, Space, DoubleClick };

// The style decides which of the two inner views gets the events, and the check boxes decide
// whether Space and a double click have anything to toggle.
struct ActivationCase {
    const char* name;
    TXViewStyle style;
    bool checkboxes;
    Act act;
};

class Activation : public ui_testing::UiTest,
                   public ::testing::WithParamInterface<ActivationCase> {};

// Return and Enter press the window's default button and leave the items as they are; Space
// toggles the current item's check; a double click toggles it and reports the double click.
TEST_P(Activation, ReturnPressesTheDefaultButtonSpaceAndDoubleClickToggle) {
    const ActivationCase& c = GetParam();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = host::Construct<TXListView>(nullptr, &window);
    layout->addWidget(view);
    auto* next = new QPushButton("Next", &window);
    // A QDialog presses its default button when Return or Enter reaches it, so the count of
    // presses shows whether the view let the key through instead of using it up.
    next->setDefault(true);
    layout->addWidget(next);
    int pressed = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++pressed; });
    view->AddColumn("Name", 200);
    view->SetViewStyle(c.style);
    view->SetCheckboxes(c.checkboxes);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        view->AddItem(name);
    QList<TXListItem*> reported;
    view->OnDblClick = [&](TXListItem* item) { reported << item; };
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TXListItem* item = view->Items()->Item(1);
    // Makes the middle item current, so a toggle that hit a neighbour or the first item would show
    // in items 0 and 2, which are checked below to be untouched.
    view->SetSelected(item);
    // Keys go to the inner view that is visible in this style. The cast is needed because the two
    // branches have different pointer types.
    QWidget* shown = c.style == TXViewStyle::vsReport ? static_cast<QWidget*>(view->ReportView())
                                                      : view->IconView();
    shown->setFocus();
    switch (c.act) {
    case Act::Return:
        QTest::keyClick(shown, Qt::Key_Return);
        break;
    case Act::Enter:
        QTest::keyClick(shown, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Act::Space:
        QTest::keyClick(shown, Qt::Key_Space);
        break;
    case Act::DoubleClick: {
        QWidget* viewport = c.style == TXViewStyle::vsReport ? view->ReportView()->viewport()
                                                             : view->IconView()->viewport();
        const QPoint at =
            c.style == TXViewStyle::vsReport
                ? view->ReportView()->visualRect(view->Items()->IndexOf(item)).center()
                : view->IconView()->ItemRect(item).center();
        // A plain click comes first, as in a real double click. The pair must toggle the check
        // once, not twice, or the item would end unchecked, and it must be reported once.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        break;
    }
    }
    const bool key = c.act == Act::Return || c.act == Act::Enter;
    EXPECT_EQ(pressed, key ? 1 : 0);
    // Return and Enter must leave the check alone even where boxes are shown; Space and the double
    // click must set it, as the item starts unchecked.
    EXPECT_EQ(item->Checked(), c.checkboxes && !key);
    for (int i : {0, 2})
        EXPECT_FALSE(view->Items()->Item(i)->Checked());
    EXPECT_EQ(reported,
              c.act == Act::DoubleClick ? QList<TXListItem*>({item}) : QList<TXListItem*>());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Activation,
    ::testing::Values(
        ActivationCase{"IconsReturn", TXViewStyle::vsIcon, false, Act::Return},
        ActivationCase{"CheckedIconsReturn", TXViewStyle::vsIcon, true, Act::Return},
        ActivationCase{"CheckedIconsSpace", TXViewStyle::vsIcon, true, Act::Space},
        ActivationCase{"CheckedSmallIconsEnter", TXViewStyle::vsSmallIcon, true, Act::Enter},
        ActivationCase{"CheckedSmallIconsSpace", TXViewStyle::vsSmallIcon, true, Act::Space},
        ActivationCase{"CheckedSmallIconsDoubleClick", TXViewStyle::vsSmallIcon, true,
                       Act::DoubleClick},
        ActivationCase{"ReportReturn", TXViewStyle::vsReport, false, Act::Return},
        ActivationCase{"CheckedReportReturn", TXViewStyle::vsReport, true, Act::Return},
        ActivationCase{"CheckedReportEnter", TXViewStyle::vsReport, true, Act::Enter},
        ActivationCase{"CheckedReportSpace", TXViewStyle::vsReport, true, Act::Space},
        ActivationCase{"CheckedReportDoubleClick", TXViewStyle::vsReport, true, Act::DoubleClick}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures drawn per item come in the screen's own pixels: the source is asked for the shown
// size times the screen's ratio, and the picture keeps that ratio, so that it is shown at the
// shown size without being blown up.
TEST_F(ListView, PicturesAreDrawnInTheScreensPixels) {
    // The shown size is 72 by 72 throughout, and each product is whole: 72 times 1.25 is 90, times
    // 1.5 is 108. No rounding enters the expected sizes.
    const struct {
        qreal ratio;
        QSize pixels;
    } cases[] = {{1, {72, 72}}, {1.25, {90, 90}}, {1.5, {108, 108}}, {2, {144, 144}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        // A new cache for each ratio, so that the counts of requests below start from zero.
        TXItemPictureCache cache;
        QList<QSize> asked;
        cache.SetSource([&](const TXListItem&, QSize pixels) {
            asked << pixels;
            return ui_testing::MakeDiscPicture(pixels, Qt::darkCyan);
        });
        host::Owned<TXListView> owned(host::Construct<TXListView>());
        TXListItem* item = owned->AddItem("a.jpg");
        const QPixmap picture = cache.Picture(*item, {72, 72}, c.ratio);
        EXPECT_EQ(asked, QList<QSize>({c.pixels}));
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_EQ(picture.devicePixelRatio(), c.ratio);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(72, 72));
        // Kept for that ratio; another ratio draws again.
        cache.Picture(*item, {72, 72}, c.ratio);
        EXPECT_EQ(asked.size(), 1);
        // The same item at the same shown size but another ratio, such as 2.25 after 1.25, is a
        // different picture and must not be served from what was kept.
        cache.Picture(*item, {72, 72}, c.ratio + 1);
        EXPECT_EQ(asked.size(), 2);
        // An image list drawn at the ratio shows at its own size.
        host::ImageList converted;
        converted.Reset(c.pixels.width(), c.pixels.height());
        converted.Add(
            ui_testing::MakeDiscPicture(c.pixels, Qt::red).convertToFormat(QImage::Format_ARGB32));
        // The image list holds pixels, and the ratio turns them back into the shown size: 108
        // pixels at 1.5 give 72.
        const TXImageList images = ToListImages(converted, c.ratio);
        EXPECT_EQ(images.Size, QSize(72, 72));
        EXPECT_EQ(images.Picture(0).deviceIndependentSize().toSize(), QSize(72, 72));
    }
}

// The icon view asks for its pictures at the ratio of the screen it is on.
TEST_F(ListView, ThumbnailPicturesFollowTheScreensRatio) {
    host::Owned<TXListView> owned(host::Construct<TXListView>());
    TXListView& view = *owned;
    view.SetLargeImages({{64, 64}, {}});
    QList<QSize> asked;
    view.SetPictureSource(
        [&](const TXListItem&, QSize pixels) {
            asked << pixels;
            return ui_testing::MakeDiscPicture(pixels, Qt::darkCyan);
        },
        8 << 20);
    view.AddItem("a.jpg");
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ui_testing::RenderWidget(&view);
    // The ratio is read from the viewport itself, so the test holds on whatever screen it runs: 64
    // becomes 96 at 1.5 and stays 64 at 1.
    const qreal ratio = view.IconView()->viewport()->devicePixelRatioF();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), (QSizeF(64, 64) * ratio).toSize());
}

} // namespace
