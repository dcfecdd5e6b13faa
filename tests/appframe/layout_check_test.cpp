// The layout check that picture tests assert: clean rows of controls pass; a planted
// overlap, a clipped caption (of a Qt button, a Qt label and a framework label), a combo box
// that cuts the entry it shows or one in its list, a control outside the client area of a
// framed form or outside its panel, a list whose column cuts its header or a cell's text
// (a date wider than its column, a name beside a check box and an icon) or whose edge cuts a
// column it cannot scroll to fail, each with its fault named.
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>

#include <functional>

using namespace XLoom;
using testing_support::LayoutFaults;

namespace {

QPushButton* Button(QWidget* parent, const QString& text, const QRect& bounds) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(text);
    button->setGeometry(bounds);
    return button;
}

TXLabel* Label(QWidget* parent, const QString& text, const QRect& bounds) {
    auto* label = host::Construct<TXLabel>(nullptr, parent);
    label->SetCaption(text);
    label->SetBounds(bounds);
    return label;
}

QLabel* QtLabel(QWidget* parent, const QString& text, const QRect& bounds) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(text);
    label->setGeometry(bounds);
    return label;
}

// A box of Width showing the first of Entries.
QComboBox* Combo(QWidget* parent, const QStringList& entries, int width) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo"));
    combo->addItems(entries);
    combo->setGeometry(8, 8, width, 22);
    return combo;
}

// A list of two columns, the second Width wide, showing Type in its one row.
QTreeView* List(QWidget* parent, int width, const QString& type = QStringLiteral(".jpg")) {
    auto* list = new QTreeView(parent);
    list->setObjectName(QStringLiteral("List"));
    auto* model = new QStandardItemModel(1, 2, list);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    model->setItem(0, 0, new QStandardItem(QStringLiteral("IMG_0001")));
    model->setItem(0, 1, new QStandardItem(type));
    list->setModel(model);
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, 120);
    list->setColumnWidth(1, width);
    list->setGeometry(8, 8, 280, 100);
    return list;
}

const QString kLongDate = QStringLiteral("Saturday, 28 September 2019 23:59:58");

// The width a cell of Text alone needs, as the style lays it out.
int CellNeeds(const QTreeView& list, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
}

constexpr int kAsTheTextNeeds = 0;

// A list of one column, Width wide (or as wide as a cell of Text alone needs), holding Text in
// its one cell, with a check box and an icon beside it when Boxed; the form widened to hold it.
void OneColumnList(QDialog& form, const QString& text, int width, bool boxed = false) {
    auto* list = new QTreeView(&form);
    list->setObjectName(QStringLiteral("List"));
    auto* model = new QStandardItemModel(1, 1, list);
    model->setHorizontalHeaderLabels({QStringLiteral("Created")});
    auto* item = new QStandardItem(text);
    if (boxed) {
        item->setCheckable(true);
        item->setIcon(QIcon(QPixmap::fromImage(ui_testing::MakeDiscPicture({16, 16}, Qt::red))));
    }
    model->setItem(0, 0, item);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(false);
    if (width == kAsTheTextNeeds)
        width = CellNeeds(*list, text);
    list->setColumnWidth(0, width);
    list->setGeometry(8, 8, width + 4, 100);
    form.resize(width + 20, 120);
}

// The list too narrow for its columns, shown (so that its scroll bars are laid out) with its
// horizontal scroll bar as Policy says.
void ShownNarrowList(QDialog& form, Qt::ScrollBarPolicy policy) {
    QTreeView* list = List(&form, 80);
    list->resize(160, 100);
    list->setHorizontalScrollBarPolicy(policy);
    form.show();
    QCoreApplication::processEvents();
}

const QString kShortEntry = QStringLiteral("Name");
const QString kLongEntry = QStringLiteral("Date created, newest first");

struct LayoutCase {
    const char* name;
    std::function<void(QDialog&)> build;
    QString fault; // the start of the faults expected; empty for a clean layout
};

class LayoutCheckTable : public ui_testing::UiTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutCheckTable, FindsThePlantedFault) {
    const LayoutCase& c = GetParam();
    QDialog form;
    form.resize(300, 120);
    c.build(form);
    const QStringList faults = LayoutFaults(&form);
    if (c.fault.isEmpty()) {
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    } else {
        ASSERT_FALSE(faults.isEmpty());
        for (const QString& fault : faults)
            EXPECT_TRUE(fault.startsWith(c.fault)) << fault.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, LayoutCheckTable,
    ::testing::Values(
        LayoutCase{"ARowOfButtons",
                   [](QDialog& f) {
                       Button(&f, "OK", {138, 89, 75, 23});
                       Button(&f, "Cancel", {219, 89, 75, 23});
                   },
                   ""},
        LayoutCase{"OverlappingButtons",
                   [](QDialog& f) {
                       Button(&f, "OK", {138, 89, 75, 23});
                       Button(&f, "Cancel", {200, 89, 75, 23});
                   },
                   "overlap"},
        LayoutCase{"ALabelOnAPanelItFitsIn",
                   [](QDialog& f) {
                       auto* panel = new QWidget(&f);
                       panel->setGeometry(8, 8, 200, 60);
                       auto* picture = new QWidget(&f);
                       picture->setGeometry(16, 16, 32, 32);
                       Label(panel, "Photos", {60, 8, 100, 16});
                   },
                   ""},
        LayoutCase{"AClippedButtonCaption",
                   [](QDialog& f) {
                       Button(&f, "Cancel the restore", {8, 8, 75, 23});
                   },
                   "cut caption"},
        LayoutCase{"AClippedLabelCaption",
                   [](QDialog& f) {
                       Label(&f, "The photos of the card", {8, 8, 40, 16});
                   },
                   "cut caption"},
        LayoutCase{"AQtLabelItsTextFits",
                   [](QDialog& f) {
                       QtLabel(&f, "Sort by:", {8, 8, 100, 16});
                   },
                   ""},
        LayoutCase{"AClippedQtLabel",
                   [](QDialog& f) {
                       QtLabel(&f, "The photos of the card", {8, 8, 40, 16});
                   },
                   "cut caption"},
        LayoutCase{"AQtLabelWithTheAmpersandItDraws",
                   [](QDialog& f) {
                       // Without a buddy the "&" is drawn, and takes room.
                       QLabel* label = QtLabel(&f, "Photos & videos", {8, 8, 200, 16});
                       label->setFixedWidth(label->sizeHint().width() - 1);
                   },
                   "cut caption"},
        LayoutCase{"AComboWhoseEntriesFit",
                   [](QDialog& f) {
                       Combo(&f, {kShortEntry, kLongEntry}, 240);
                   },
                   ""},
        LayoutCase{"AComboShowingACutEntry",
                   [](QDialog& f) {
                       QComboBox* combo = Combo(&f, {kShortEntry, kLongEntry}, 96);
                       combo->setCurrentIndex(1);
                   },
                   "cut combo text"},
        LayoutCase{"AComboListingAnEntryItsFieldCuts",
                   [](QDialog& f) {
                       Combo(&f, {kShortEntry, kLongEntry}, 96);
                   },
                   "cut combo text: \"Date created, newest first\" listed"},
        LayoutCase{"AComboWhoseWidenedListHoldsItsEntries",
                   [](QDialog& f) {
                       Combo(&f, {kShortEntry, kLongEntry}, 96)->view()->setMinimumWidth(280);
                   },
                   ""},
        LayoutCase{"AComboWhoseWidenedListStillCutsAnEntry",
                   [](QDialog& f) {
                       Combo(&f, {kShortEntry, kLongEntry}, 96)->view()->setMinimumWidth(120);
                   },
                   "cut combo text: \"Date created, newest first\" listed"},
        LayoutCase{"AWidenedListDoesNotWidenTheField",
                   [](QDialog& f) {
                       QComboBox* combo = Combo(&f, {kShortEntry, kLongEntry}, 96);
                       combo->view()->setMinimumWidth(280);
                       combo->setCurrentIndex(1);
                   },
                   "cut combo text: \"Date created, newest first\" shown"},
        LayoutCase{"ALabelTooLowForItsWrappedLines",
                   [](QDialog& f) {
                       TXLabel* label = Label(&f, "The photos of the card", {8, 8, 60, 16});
                       label->SetWordWrap(true);
                       label->SetBounds({8, 8, 60, 16});
                   },
                   "cut caption"},
        LayoutCase{"AShortenedPathIsNoCutCaption",
                   [](QDialog& f) {
                       TXLabel* label = Label(&f, "/media/card/DCIM/100CANON", {8, 8, 60, 16});
                       label->SetEllipsis(xepPathEllipsis);
                   },
                   ""},
        LayoutCase{"AListWhoseColumnsHoldTheirHeaders", [](QDialog& f) { List(&f, 80); }, ""},
        LayoutCase{"AListCuttingAColumnHeader", [](QDialog& f) { List(&f, 20, QString()); },
                   "cut column header: \"Type\""},
        LayoutCase{"AListTooNarrowForItsColumns",
                   [](QDialog& f) { List(&f, 80)->resize(160, 100); },
                   "column cut at the list's edge: \"Type\""},
        LayoutCase{"AListScrollingToTheColumnItsEdgeCuts",
                   [](QDialog& f) { ShownNarrowList(f, Qt::ScrollBarAsNeeded); }, ""},
        LayoutCase{"AListThatCannotScrollToTheColumnItsEdgeCuts",
                   [](QDialog& f) { ShownNarrowList(f, Qt::ScrollBarAlwaysOff); },
                   "column cut at the list's edge: \"Type\""},
        LayoutCase{"AListCuttingTheHeaderOfItsSortedColumn",
                   [](QDialog& f) {
                       // Room for the caption, none for the arrow beside it.
                       QHeaderView* header = List(&f, 80)->header();
                       header->setSortIndicatorShown(true);
                       header->setSortIndicator(1, Qt::AscendingOrder);
                       header->resizeSection(
                           1, QFontMetrics(header->font()).horizontalAdvance("Type") +
                                  2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 1);
                   },
                   "cut column header: \"Type\""},
        LayoutCase{"AColumnHoldingItsDateWhole",
                   [](QDialog& f) { OneColumnList(f, kLongDate, kAsTheTextNeeds); }, ""},
        LayoutCase{"AColumnOf120PixelsCuttingAWiderDate",
                   [](QDialog& f) { OneColumnList(f, kLongDate, 120); },
                   "cut cell text: \"Saturday, 28 September 2019 23:59:58\""},
        LayoutCase{"AColumnWhoseCheckBoxAndIconCutItsText",
                   [](QDialog& f) {
                       // Room for the text alone, none for the box and the icon before it.
                       OneColumnList(f, kLongDate, kAsTheTextNeeds, true);
                   },
                   "cut cell text: \"Saturday, 28 September 2019 23:59:58\""},
        LayoutCase{"AButtonUnderAPaintedCaption",
                   [](QDialog& f) {
                       f.setContentsMargins(4, 24, 4, 4);
                       Button(&f, "OK", {8, 8, 75, 23});
                   },
                   "outside the client area"},
        LayoutCase{"AButtonPastItsPanel",
                   [](QDialog& f) {
                       auto* panel = new QWidget(&f);
                       panel->setGeometry(8, 8, 100, 40);
                       Button(panel, "OK", {60, 8, 75, 23});
                   },
                   "outside its parent"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

} // namespace
