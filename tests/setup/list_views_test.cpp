// The installer's list and tree views: column sorting (three clicks back to unsorted, another
// column starting at ascending, a column without a compare handler sorting by the items'
// data), dropped files, and check boxes on every tree item.
#include "setup/controls/list_views.h"

#include "host/object.h"

#include <QCoreApplication>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <array>

using namespace XInstall;

namespace {

// What the items carry: objects whose order is that of their places in an array.
struct Datum : host::Object {};

// The captions in the order shown.
QStringList Shown(const TXCustomListView& list) {
    QStringList captions;
    for (int index : list.Items()->Order())
        captions << list.Items()->Item(index)->Caption();
    return captions;
}

class SortedList : public testing::Test {
protected:
    void SetUp() override {
        list.AddColumn(QStringLiteral("Name"), 100);
        list.AddColumn(QStringLiteral("Size"), 60);
        list.AddColumn(QStringLiteral("Kind"), 60);
        list.SetViewStyle(XLoom::TXViewStyle::vsReport);
        // Added b, c, a; sizes 2, 3, 1 backwards; data objects in the order a, b, c.
        const std::array<const char*, 3> names = {"b", "c", "a"};
        const std::array<const char*, 3> sizes = {"20", "10", "30"};
        const std::array<int, 3> data = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            TXListItem* item = list.AddItem(QLatin1String(names[i]));
            item->SetSubItems({QLatin1String(sizes[i])});
            item->SetData(&objects[data[i]]);
        }
        list.SetColumnSort(true);
        list.AddSortItem(XLoom::CompareByCaption);
        list.AddSortItem(XLoom::CompareBySubItem);
        list.AddSortItem(); // sorts by the items' data
    }
    TXCustomListView list;
    std::array<Datum, 3> objects;
};

TEST_F(SortedList, ThreeClicksOnAColumnReturnToTheUnsortedOrder) {
    list.ColumnClick(0);
    EXPECT_EQ(Shown(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.ArrowDirection(), XLoom::sdAscending);
    list.ColumnClick(0);
    EXPECT_EQ(Shown(list), QStringList({"c", "b", "a"}));
    EXPECT_EQ(list.ArrowDirection(), XLoom::sdDescending);
    list.ColumnClick(0);
    EXPECT_EQ(Shown(list), QStringList({"b", "c", "a"}));
    EXPECT_EQ(list.ArrowColumn(), -1);
    EXPECT_EQ(list.ArrowDirection(), XLoom::sdNone);
}

TEST_F(SortedList, AnotherColumnStartsAtAscending) {
    list.ColumnClick(0);
    list.ColumnClick(0); // descending by name
    list.ColumnClick(1);
    EXPECT_EQ(list.SortColumn(), 1);
    EXPECT_EQ(list.SortDirection(), XLoom::sdAscending);
    EXPECT_EQ(Shown(list), QStringList({"c", "b", "a"})); // sizes 10, 20, 30
    EXPECT_EQ(list.ArrowColumn(), 1);
}

TEST_F(SortedList, AColumnWithoutCompareHandlerSortsByTheItemsData) {
    list.ColumnClick(2);
    EXPECT_EQ(Shown(list), QStringList({"a", "b", "c"}));
    list.ColumnClick(2);
    EXPECT_EQ(Shown(list), QStringList({"c", "b", "a"}));
}

TEST_F(SortedList, AColumnWithoutSortItemOnlyReportsTheClick) {
    QList<int> clicked;
    list.OnColumnClick = [&](int column) { clicked << column; };
    list.ColumnClick(0);
    list.ColumnClick(3);
    EXPECT_EQ(Shown(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.ArrowColumn(), 0);
    EXPECT_EQ(clicked, QList<int>({0, 3}));
}

// Data dragged onto the list and dropped; whether the drop was taken.
bool Drop(TXCustomDropListView& list, QMimeData& data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &drop);
    return drop.isAccepted();
}

// Keeps what reached OnDropFiles.
struct DropRecorder {
    void Dropped(QObject* sender, const QStringList& files) {
        senders << sender;
        dropped << files;
    }
    QList<QObject*> senders;
    QList<QStringList> dropped;
};

TEST(DropList, LocalFilesReachTheListInOrderAndOtherDataIsIgnored) {
    TXCustomDropListView list;
    DropRecorder recorder;
    list.OnDropFiles = {&recorder, &DropRecorder::Dropped};
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/b.jpg"), QUrl("https://example.org/x.jpg"),
                   QUrl::fromLocalFile("/tmp/a b.jpg")});
    EXPECT_FALSE(Drop(list, files)); // not accepting files yet
    list.SetAcceptFiles(true);
    EXPECT_TRUE(Drop(list, files));
    QMimeData text;
    text.setText(QStringLiteral("/tmp/c.jpg"));
    EXPECT_FALSE(Drop(list, text));
    QMimeData web;
    web.setUrls({QUrl("https://example.org/x.jpg")});
    EXPECT_FALSE(Drop(list, web));
    EXPECT_EQ(recorder.dropped, QList<QStringList>({{"/tmp/b.jpg", "/tmp/a b.jpg"}}));
    EXPECT_EQ(recorder.senders, QList<QObject*>({&list}));
}

TEST(TreeView, CheckBoxesReachItemsAddedBeforeAndAfter) {
    TXCustomTreeView tree;
    auto* early = new QTreeWidgetItem(&tree, {QStringLiteral("Programs")});
    auto* child = new QTreeWidgetItem(early, {QStringLiteral("Corvello")});
    EXPECT_TRUE(child->data(0, Qt::CheckStateRole).isNull());
    tree.SetCheckBoxes(true);
    EXPECT_EQ(child->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(child->flags().testFlag(Qt::ItemIsUserCheckable));
    auto* late = new QTreeWidgetItem(&tree, {QStringLiteral("Documents")});
    EXPECT_EQ(late->checkState(0), Qt::Unchecked);
    tree.SetCheckBoxes(false);
    EXPECT_TRUE(early->data(0, Qt::CheckStateRole).isNull());
    EXPECT_TRUE(child->data(0, Qt::CheckStateRole).isNull());
}

} // namespace
