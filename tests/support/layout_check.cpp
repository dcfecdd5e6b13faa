#include "tests/support/layout_check.h"

#include "core/files/screen_metrics.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

namespace testing_support {

namespace {

std::vector<CaptionReader>& Readers() {
    static std::vector<CaptionReader> readers;
    return readers;
}

// The widget's own class (the program's controls have no meta-object of their own).
QString ClassName(const QWidget* w) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 ? demangled : typeid(*w).name());
    std::free(demangled);
    return name;
}

QString Describe(const QWidget* w) {
    const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    const QRect g = w->geometry();
    return QStringLiteral("%1 %2 [%3,%4 %5x%6]")
        .arg(ClassName(w), name)
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Widgets whose children are Qt's own business.
bool IsComposite(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w);
}

QList<QWidget*> ShownChildren(const QWidget* parent, const QWidget* form) {
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(form) || w->geometry().isEmpty() ||
            w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        shown << w;
    }
    return shown;
}

QStyleOptionButton ButtonOption(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    return option;
}

std::optional<CaptionFacts> BuiltInCaption(const QWidget& w) {
    if (auto* label = qobject_cast<const QLabel*>(&w)) {
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (label->text().isEmpty() || rich)
            return std::nullopt;
        // A label marks a mnemonic only for its buddy; without one its "&" is drawn.
        QString text = label->text();
        if (!label->buddy())
            text.replace(QLatin1Char('&'), QLatin1String("&&"));
        const int margin = label->margin();
        return CaptionFacts{text, label->font(),
                            label->contentsRect().adjusted(margin, margin, -margin, -margin),
                            label->wordWrap()};
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        const QStyleOptionButton option = ButtonOption(*button);
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(&w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(&w))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(&w))
            return std::nullopt;
        return CaptionFacts{button->text(), button->font(),
                            w.style()->subElementRect(element, &option, &w), false};
    }
    if (auto* box = qobject_cast<const QGroupBox*>(&w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label =
            w.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &w);
        return CaptionFacts{box->title(), box->font(),
                            QRect(label.topLeft(), QSize(w.width() - label.left(), label.height())),
                            false};
    }
    return std::nullopt;
}

std::optional<CaptionFacts> CaptionOf(const QWidget& w) {
    for (const CaptionReader& reader : Readers())
        if (std::optional<CaptionFacts> facts = reader(w))
            return facts;
    return BuiltInCaption(w);
}

QFont ScaledFont(QFont font, double scale) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(int(std::lround(font.pixelSize() * scale)));
    return font;
}

void CheckCaption(const QWidget& w, double builtAt, QStringList& faults) {
    const std::optional<CaptionFacts> facts = CaptionOf(w);
    if (!facts)
        return;
    for (const int ppi : {96, 120}) {
        const double scale = ppi / builtAt;
        if (facts->SizesToText && scale != 1.0)
            continue;
        if (!CaptionFits(*facts, scale))
            faults << QStringLiteral("cut caption at %1 ppi: \"%2\" in %3")
                          .arg(ppi)
                          .arg(facts->Text, Describe(&w));
    }
}

// The room a combo box gives the text it shows: its edit field, as the style lays it out.
QRect ComboEditField(const QComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.iconSize = combo.iconSize();
    option.subControls = QStyle::SC_All;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}

// The width the entry at Index needs in the edit field: its text, with the pixel the style
// keeps clear at either end (the margins of the line edit of an editable box), and its icon
// with the gap beside it.
int ComboTextWidth(const QComboBox& combo, int index) {
    int width = QFontMetrics(combo.font()).horizontalAdvance(combo.itemText(index)) +
                (combo.isEditable() ? 4 : 2);
    if (!combo.itemIcon(index).isNull())
        width += combo.iconSize().width() + 4;
    return width;
}

// The width an entry has in the open list when the box widens the list on purpose (a
// minimum width on its view): the list's width less the box's margins around its field. 0
// when the box leaves the list alone.
int WidenedListRoom(const QComboBox& combo, int field) {
    const QAbstractItemView* view = combo.view();
    if (!view || view->minimumWidth() <= combo.width())
        return 0;
    return view->minimumWidth() - (combo.width() - field);
}

// A combo box's shown text fits its edit field, and so does every other entry, for any of
// them may be chosen and shown there (Qt may open the list as wide as its longest entry,
// which does not widen the field). Only a box that widens its list on purpose may list
// entries wider than its field, and they must fit that list. The texts are judged at the
// resolution the box was built at: the style's margins around the field do not scale, so a
// box scaled with its font only gains room.
void CheckCombo(const QComboBox& combo, QStringList& faults) {
    const int field = ComboEditField(combo).width();
    const int room = std::max(field, WidenedListRoom(combo, field));
    for (int i = 0; i < combo.count(); ++i) {
        const int needed = ComboTextWidth(combo, i);
        const bool shown = i == combo.currentIndex();
        if (shown && needed > field)
            faults << QStringLiteral("cut combo text: \"%1\" shown in %2")
                          .arg(combo.itemText(i), Describe(&combo));
        else if (!shown && needed > room)
            faults << QStringLiteral("cut combo text: \"%1\" listed in %2")
                          .arg(combo.itemText(i), Describe(&combo));
    }
}

// Fills a cell's style option from the model as the item views' default delegate does: its
// text, font, icon and check box.
class CellOptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// The cell at Index as the view draws it: its rectangle, and what the model gives it.
QStyleOptionViewItem CellOption(const QAbstractItemView& view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.textElideMode = view.textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    CellOptions().initStyleOption(&option, index);
    option.rect = view.visualRect(index);
    return option;
}

// The cell text at Index, when the room the style gives it is too narrow for it: the text
// area of the cell (without its check box and icon) less the margin the views keep clear at
// either end of a text. A wrapped text is not judged.
std::optional<QString> CutCellText(const QAbstractItemView& view, const QModelIndex& index) {
    const QStyleOptionViewItem option = CellOption(view, index);
    if (option.text.isEmpty() || !option.rect.isValid() ||
        option.features.testFlag(QStyleOptionViewItem::WrapText))
        return std::nullopt;
    const QStyle* style = view.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int room =
        style->subElementRect(QStyle::SE_ItemViewItemText, &option, &view).width() - 2 * margin;
    const qreal needed = QFontMetricsF(option.font).horizontalAdvance(option.text);
    if (needed <= room)
        return std::nullopt;
    return QStringLiteral("\"%1\" (%2 of %3 pixels)")
        .arg(option.text)
        .arg(room)
        .arg(std::ceil(needed));
}

// Every cell of the rows under Parent (and of the rows under them) shows its text whole; a
// row the view does not show (in a closed group) is not judged.
void CheckCells(const QAbstractItemView& view, const QModelIndex& parent, QStringList& faults) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row)
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            if (column == 0 && model->hasChildren(index))
                CheckCells(view, index, faults);
            if (const std::optional<QString> cut = CutCellText(view, index))
                faults << QStringLiteral("cut cell text: %1 in column \"%2\" of %3")
                              .arg(*cut, model->headerData(column, Qt::Horizontal).toString(),
                                   Describe(&view));
        }
}

// The width the style gives a header section to show its caption whole (its margins and a
// sort arrow included), as a header sized to its contents would make it.
int HeaderSectionNeeds(const QHeaderView& header, int logical) {
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = logical;
    option.orientation = header.orientation();
    option.text = header.model()->headerData(logical, header.orientation()).toString();
    option.fontMetrics = QFontMetrics(header.font());
    if (header.isSortIndicatorShown() && header.sortIndicatorSection() == logical)
        option.sortIndicator = header.sortIndicatorOrder() == Qt::AscendingOrder
                                   ? QStyleOptionHeader::SortDown
                                   : QStyleOptionHeader::SortUp;
    return header.style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header)
        .width();
}

// Whether the list scrolls right far enough to show PastRoom pixels beyond its right edge:
// its horizontal scroll bar shows and reaches there (section by section in a list that
// scrolls by items).
bool ScrollsRightBy(const QAbstractItemView& view, int pastRoom) {
    const QScrollBar* bar = view.horizontalScrollBar();
    if (!bar || !bar->isVisibleTo(&view))
        return false;
    const int ahead = bar->maximum() - bar->value();
    return view.horizontalScrollMode() == QAbstractItemView::ScrollPerPixel ? ahead >= pastRoom
                                                                            : ahead > 0;
}

// Every shown column of a list's horizontal header holds its caption whole and its cells'
// texts whole, and none is cut at the list's right edge unless the list scrolls to it.
void CheckHeader(const QAbstractItemView& view, QStringList& faults) {
    const QHeaderView* header = nullptr;
    for (QObject* child : view.children())
        if (auto* h = qobject_cast<const QHeaderView*>(child);
            h && h->orientation() == Qt::Horizontal && !h->isHidden())
            header = h;
    if (!header || !header->model())
        return;
    // The room the list shows its columns in: inside its frame, beside a vertical scroll bar
    // that shows (measured so, as a list not yet shown has not laid out its viewport).
    const QScrollBar* bar = view.verticalScrollBar();
    const int room = view.contentsRect().width() -
                     (bar && bar->isVisibleTo(&view) ? bar->sizeHint().width() : 0);
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        // A column the list's edge cuts shows part of its caption and values, the rest out of
        // reach unless the list scrolls there.
        const int start = header->sectionViewportPosition(logical);
        const int end = start + header->sectionSize(logical);
        if (start >= 0 && start < room && end > room && !ScrollsRightBy(view, end - room))
            faults << QStringLiteral(
                          "column cut at the list's edge: \"%1\" (%2 of %3 pixels shown) in %4")
                          .arg(header->model()->headerData(logical, Qt::Horizontal).toString())
                          .arg(room - start)
                          .arg(header->sectionSize(logical))
                          .arg(Describe(&view));
        const int needed = HeaderSectionNeeds(*header, logical);
        if (needed > header->sectionSize(logical))
            faults << QStringLiteral("cut column header: \"%1\" (%2 of %3 pixels) in %4")
                          .arg(header->model()->headerData(logical, Qt::Horizontal).toString())
                          .arg(header->sectionSize(logical))
                          .arg(needed)
                          .arg(Describe(&view));
    }
    CheckCells(view, view.rootIndex(), faults);
}

void CheckContainer(const QWidget* parent, const QWidget* form, double builtAt,
                    QStringList& faults) {
    const QList<QWidget*> children = ShownChildren(parent, form);
    // A direct child of the form stays inside its client area; any other inside its parent.
    const QRect room = parent == form ? form->contentsRect() : parent->rect();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* a = children[i];
        if (!room.contains(a->geometry()))
            faults << QStringLiteral("outside %1: %2")
                          .arg(parent == form ? QStringLiteral("the client area")
                                              : QStringLiteral("its parent"),
                               Describe(a));
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            const QRect ra = a->geometry(), rb = children[j]->geometry();
            if (ra.intersects(rb) && !ra.contains(rb) && !rb.contains(ra))
                faults
                    << QStringLiteral("overlap: %1 and %2").arg(Describe(a), Describe(children[j]));
        }
        CheckCaption(*a, builtAt, faults);
        if (auto* combo = qobject_cast<const QComboBox*>(a))
            CheckCombo(*combo, faults);
        if (auto* view = qobject_cast<const QAbstractItemView*>(a))
            CheckHeader(*view, faults);
        if (!IsComposite(a))
            CheckContainer(a, form, builtAt, faults);
    }
}

} // namespace

void AddCaptionReader(CaptionReader reader) {
    Readers().push_back(std::move(reader));
}

bool CaptionFits(const CaptionFacts& facts, double scale) {
    const QFontMetrics metrics(ScaledFont(facts.Font, scale));
    const int width = int(std::lround(facts.Box.width() * scale));
    const int height = int(std::lround(facts.Box.height() * scale));
    const int flags = Qt::TextShowMnemonic | (facts.WordWrap ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(
        QRect(0, 0, facts.WordWrap ? width : 0x7FFFFF, 0x7FFFFF), flags, facts.Text);
    return needed.width() <= width && needed.height() <= height;
}

QStringList LayoutFaults(const QWidget* form, int builtAtPpi) {
    QStringList faults;
    if (builtAtPpi <= 0)
        builtAtPpi = XCore::ScreenMetrics().PixelsPerInchY;
    if (form)
        CheckContainer(form, form, builtAtPpi, faults);
    return faults;
}

::testing::AssertionResult LayoutIsClean(const QWidget* form, int builtAtPpi) {
    const QStringList faults = LayoutFaults(form, builtAtPpi);
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace testing_support
