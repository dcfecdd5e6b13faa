/*
 * Lays out the model's sections as a grid of cells, paints the visible part and turns mouse and
 * keyboard input into changes of the current item, check marks and collapsed groups. Changes to
 * the model's structure, the mode, the images or the size mark the layout as stale, and
 * ensureLayout rebuilds it before positions are used. Positions are kept in content coordinates;
 * the scroll bar's value is the offset between them and the viewport. Painting and hit testing
 * share the same rectangle helpers, so a click lands on what was drawn. The current item is
 * remembered by its insertion index and announced through a callback when it changes.
 */
#include "appframe/lists/grouped_icon_view.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include <algorithm>

namespace XLoom {

namespace {

// Margin surrounds the whole grid (half of it above and below), Gap separates the parts inside a
// cell.
constexpr int Margin = 8;
constexpr int Gap = 4;

} // namespace

QStringList WrapCaption(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    // The number of leading characters that fit the width together.
    int fit = 0;
    while (fit < text.size() && metrics.horizontalAdvance(text.left(fit + 1)) <= width)
        ++fit;
    // The first line ends at a break that fits, so that no word of a file name is cut: the
    // last blank (which is dropped), else the last underscore, hyphen or place before a dot.
    // A blank parts words the user typed, so "carved 0007.jpg" breaks as "carved" and
    // "0007.jpg", while "MVI_2043.MOV" keeps its name whole above ".MOV". A name without a
    // break stays on one line, elided in the middle.
    int afterBlank = 0, otherBreak = 0;
    for (int i = 1; i < text.size(); ++i) {
        const QChar before = text.at(i - 1);
        const bool blank = before == QLatin1Char(' ');
        // A blank at the cut is trimmed away, so it may lie one place beyond the fit. If only
        // "carved" fits (fit = 6), position 7 after the blank is still accepted, and position 8
        // ends the loop.
        if (i > fit + (blank ? 1 : 0))
            break;
        // A cut here would leave an empty first line, because the text before it is only blanks.
        if (text.left(i).trimmed().isEmpty())
            continue;
        if (blank)
            afterBlank = i;
        else if (before == QLatin1Char('_') || before == QLatin1Char('-') ||
                 text.at(i) == QLatin1Char('.'))
            otherBreak = i;
    }
    const int cut = afterBlank ? afterBlank : otherBreak;
    if (cut == 0)
        return {metrics.elidedText(text, Qt::ElideMiddle, width)};
    return {text.left(cut).trimmed(),
            metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideMiddle, width)};
}

TXGroupedIconView::TXGroupedIconView(TXListItems* model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    const auto relayout = [this] { invalidate(); };
    connect(model_, &QAbstractItemModel::modelReset, this, relayout);
    connect(model_, &QAbstractItemModel::layoutChanged, this, relayout);
    connect(model_, &QAbstractItemModel::rowsInserted, this, relayout);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, relayout);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex&) {
                // A change of data does not move any cell, as their size does not depend on the
                // items, so a repaint is enough. The picture held under the item's insertion index
                // has to go first, or the repaint would show the old one.
                if (pictures_)
                    if (const TXListItem* item = model_->ItemAt(first))
                        pictures_->Forget(item->InsertionIndex());
                viewport()->update();
            });
}

void TXGroupedIconView::SetMode(Mode mode) {
    if (mode_ == mode)
        return;
    mode_ = mode;
    invalidate();
}

// The lists are kept as plain pointers and not owned, so they must stay valid while the view uses
// them. Their picture size feeds the cell size, hence the new layout.
void TXGroupedIconView::SetImages(const TXImageList* large, const TXImageList* small) {
    large_ = large;
    small_ = small;
    invalidate();
}

void TXGroupedIconView::invalidate() {
    dirty_ = true;
    viewport()->update();
    // Many changes in a row (items announced one by one) lay out once, when the events are
    // next handled; whatever asks for a place before that lays out at once.
    if (!layoutPosted_) {
        // Holds while a queued call is pending, so a burst of changes queues only one. If
        // something else has laid out by then, the call finds nothing to do. Queuing the layout
        // also brings the scroll range up to date without waiting for a paint.
        layoutPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the layout, because the layout itself can cause a resize that has
                // to queue another call.
                layoutPosted_ = false;
                ensureLayout();
            },
            Qt::QueuedConnection);
    }
}

// The fixed sizes keep the grid in shape when no image list is set.
QSize TXGroupedIconView::pictureSize() const {
    const TXImageList* list = mode_ == Mode::Icon ? large_ : small_;
    if (list)
        return list->Size;
    return mode_ == Mode::Icon ? QSize(32, 32) : QSize(16, 16);
}

int TXGroupedIconView::headerHeight() const {
    return fontMetrics().height() + 14;
}

// The size must agree with pictureRectIn and textRectIn, which divide the cell up again. In icon
// mode a 32 pixel picture and a 16 pixel font give a height of 4 + 32 + 4 + 2 * 16 + 4 = 76, room
// for two caption lines.
QSize TXGroupedIconView::cellSize() const {
    const QFontMetrics metrics = fontMetrics();
    const QSize picture = pictureSize();
    // An icon's cell takes a camera's file name (eight letters, a dot, three) on one line.
    const int cameraName = metrics.horizontalAdvance(QStringLiteral("DSCN0000.JPG")) + 2 * Gap + 4;
    if (mode_ == Mode::Icon)
        return {std::max({picture.width() + 2 * Gap + 8, 96, cameraName}),
                Gap + picture.height() + Gap + 2 * metrics.height() + Gap};
    // A small-icon row is as high as the tallest of picture, text and check box, whether or not
    // boxes are shown.
    const int check = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return {220, std::max({picture.height(), metrics.height(), check}) + 2 * Gap};
}

// The reverse of the column count in ensureLayout. With cells 96 wide, 4 columns need 2 * 8 + 4 *
// 96 = 400 for the viewport, and (400 - 16) / 96 gives 4 again.
int TXGroupedIconView::WidthForColumns(int columns) const {
    return 2 * Margin + columns * cellSize().width() + 2 * frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Walks the sections from top to bottom and records where each one's title and rows begin. Returns
// at once when nothing has changed, so callers can ask for it freely.
void TXGroupedIconView::ensureLayout() {
    if (!dirty_)
        return;
    // Cleared first: setting the scroll range below can show or hide the scroll bar, which resizes
    // the viewport and marks the layout stale again. Clearing it at the end would lose that mark.
    dirty_ = false;
    const auto& sections = model_->Sections();
    const QSize cell = cellSize();
    // At least one column, even when the view is narrower than a cell; this also keeps the
    // divisions by columns_ valid.
    columns_ = std::max(1, (viewport()->width() - 2 * Margin) / cell.width());
    placed_.assign(sections.size(), {});
    int y = Margin / 2;
    for (size_t s = 0; s < sections.size(); ++s) {
        Placed& placed = placed_[s];
        placed.Top = y;
        placed.Header = model_->GroupView() && sections[s].Titled;
        if (placed.Header)
            y += headerHeight();
        placed.ItemsTop = y;
        const bool collapsed = placed.Header && model_->GroupCollapsed(sections[s].Group.GroupID);
        const int count = static_cast<int>(sections[s].Items.size());
        // Rounded up, so a short last row counts: 10 items in 4 columns make (10 + 3) / 4 = 3
        // rows. An empty section gets 0 rows, just like a collapsed one.
        placed.Rows = collapsed ? 0 : (count + columns_ - 1) / columns_;
        y += placed.Rows * cell.height() + (placed.Rows > 0 ? Gap : 0);
    }
    contentHeight_ = y + Margin / 2;
    // Content that fits leaves a range of 0 to 0, so nothing scrolls.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, cell.height() / 3));
}

// Needs a current layout and a valid section, as placed_ is read unchecked. With 4 columns, index
// 5 lies in column 1 of row 1.
QRect TXGroupedIconView::cellRect(size_t s, int index) const {
    const QSize cell = cellSize();
    const Placed& placed = placed_[s];
    return {Margin + (index % columns_) * cell.width(),
            placed.ItemsTop + (index / columns_) * cell.height(), cell.width(), cell.height()};
}

QRect TXGroupedIconView::checkRectIn(const QRect& cell) const {
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // In icon mode the box sits in the cell's top left corner and takes no room from the picture,
    // which it may overlap.
    if (mode_ == Mode::Icon)
        return {cell.left() + Gap, cell.top() + Gap, w, h};
    return {cell.left() + Gap, cell.top() + (cell.height() - h) / 2, w, h};
}

QRect TXGroupedIconView::pictureRectIn(const QRect& cell) const {
    const QSize picture = pictureSize();
    if (mode_ == Mode::Icon)
        return {cell.left() + (cell.width() - picture.width()) / 2, cell.top() + Gap,
                picture.width(), picture.height()};
    int left = cell.left() + Gap;
    // QRect::right() is the last pixel inside, so + 1 steps past the box before the gap is added.
    // Without boxes the picture moves to the left edge.
    if (model_->Checkboxes())
        left = checkRectIn(cell).right() + 1 + Gap;
    return {left, cell.top() + (cell.height() - picture.height()) / 2, picture.width(),
            picture.height()};
}

QRect TXGroupedIconView::textRectIn(const QRect& cell) const {
    const QRect picture = pictureRectIn(cell);
    if (mode_ == Mode::Icon)
        return {cell.left() + Gap, picture.bottom() + 1 + Gap, cell.width() - 2 * Gap,
                2 * fontMetrics().height()};
    // The width makes the text end one Gap before the cell's right edge.
    return {picture.right() + 1 + Gap, cell.top(), cell.right() - picture.right() - 2 * Gap,
            cell.height()};
}

// Finds the item's section and its index there. False for an item the model does not place or
// whose section is collapsed; the two outputs may have been written even then, so use them only
// after true.
bool TXGroupedIconView::locate(const TXListItem* item, size_t& section, int& index) {
    ensureLayout();
    const QModelIndex at = model_->IndexOf(item);
    if (!at.isValid())
        return false;
    // In group view the parent row is the section; otherwise the items belong to section 0.
    section = model_->GroupView() ? static_cast<size_t>(at.parent().row()) : 0;
    index = at.row();
    return section < placed_.size() && placed_[section].Rows > 0;
}

QRect TXGroupedIconView::ItemRect(const TXListItem* item) {
    size_t s = 0;
    int index = 0;
    if (!locate(item, s, index))
        return {};
    // From content to viewport coordinates: scrolled by 100, a cell at 120 is seen at 20.
    return cellRect(s, index).translated(0, -verticalScrollBar()->value());
}

QRect TXGroupedIconView::CheckRect(const TXListItem* item) {
    const QRect cell = ItemRect(item);
    return cell.isEmpty() || !model_->Checkboxes() ? QRect() : checkRectIn(cell);
}

QRect TXGroupedIconView::HeaderRect(int sectionIndex) {
    ensureLayout();
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(placed_.size()) ||
        !placed_[static_cast<size_t>(sectionIndex)].Header)
        return {};
    return QRect(Margin, placed_[static_cast<size_t>(sectionIndex)].Top,
                 viewport()->width() - 2 * Margin, headerHeight())
        .translated(0, -verticalScrollBar()->value());
}

TXListItem* TXGroupedIconView::ItemAt(const QPoint& point) {
    ensureLayout();
    const int y = point.y() + verticalScrollBar()->value();
    const auto& sections = model_->Sections();
    const QSize cell = cellSize();
    // The last section that starts above the point.
    auto it = std::upper_bound(placed_.begin(), placed_.end(), y,
                               [](int v, const Placed& p) { return v < p.Top; });
    if (it == placed_.begin())
        return nullptr;
    const auto s = static_cast<size_t>(std::distance(placed_.begin(), it) - 1);
    const Placed& placed = placed_[s];
    // The point is on the title, or the section shows no items.
    if (y < placed.ItemsTop || placed.Rows == 0)
        return nullptr;
    const int row = (y - placed.ItemsTop) / cell.height();
    const int column = (point.x() - Margin) / cell.width();
    // The margin needs its own test, since integer division rounds towards zero: x = 3 gives (3 -
    // 8) / 96 = 0, which would pass for column 0. The row test rejects the gap below the last row.
    if (point.x() < Margin || column >= columns_ || row >= placed.Rows)
        return nullptr;
    const size_t index = static_cast<size_t>(row * columns_ + column);
    // The last row may be short; its free places hold no item.
    if (index >= sections[s].Items.size())
        return nullptr;
    return model_->Item(sections[s].Items[index]);
}

void TXGroupedIconView::ScrollTo(const TXListItem* item) {
    const QRect rect = ItemRect(item);
    if (rect.isEmpty())
        return;
    // Scrolls by the least amount that shows the cell. One that begins 20 pixels above the view
    // (top = -20) lowers the value by 20; in a view 300 high, a bottom of 319 raises it by 319 + 1
    // - 300 = 20.
    if (rect.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() + 1 -
                                      viewport()->height());
}

// The remembered index is checked against the model's count, because the list may have shrunk
// since it was set.
TXListItem* TXGroupedIconView::Current() const {
    return current_ >= 0 && current_ < model_->Count() ? model_->Item(current_) : nullptr;
}

void TXGroupedIconView::SetCurrent(TXListItem* item) {
    const int now = item ? item->InsertionIndex() : -1;
    if (now == current_)
        return;
    // Stored before the callback runs, so Current() already answers with the new item there.
    // Setting the same item again is silent.
    current_ = now;
    viewport()->update();
    if (OnCurrentChanged)
        OnCurrentChanged(item);
}

void TXGroupedIconView::ForgetCurrent() {
    current_ = -1;
    viewport()->update();
}

QPixmap TXGroupedIconView::pictureOf(const TXListItem& item) {
    // Drawn pictures are used only for large icons. When there is no source or it returns a null
    // pixmap, the image list steps in, and without a list the result is a null pixmap, which
    // paintItem skips.
    if (pictures_ && pictures_->HasSource() && mode_ == Mode::Icon) {
        const QPixmap drawn =
            pictures_->Picture(item, pictureSize(), viewport()->devicePixelRatioF());
        if (!drawn.isNull())
            return drawn;
    }
    const TXImageList* list = mode_ == Mode::Icon ? large_ : small_;
    return list ? list->Picture(item.ImageIndex()) : QPixmap();
}

void TXGroupedIconView::paintHeader(QPainter& painter, size_t s, const QRect& rect) {
    const auto& section = model_->Sections()[s];
    const bool collapsed = model_->GroupCollapsed(section.Group.GroupID);
    QStyleOption arrow;
    arrow.initFrom(this);
    const int side = 9;
    arrow.rect = QRect(rect.left(), rect.center().y() - side / 2, side, side);
    style()->drawPrimitive(collapsed ? QStyle::PE_IndicatorArrowRight
                                     : QStyle::PE_IndicatorArrowDown,
                           &arrow, &painter, this);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics metrics(bold);
    // The text begins side + 2 * Gap after the left edge, so taking off side + 3 * Gap leaves one
    // Gap free on the right.
    const QString title =
        metrics.elidedText(section.Group.Header, Qt::ElideRight, rect.width() - side - 3 * Gap);
    const int textLeft = rect.left() + side + 2 * Gap;
    painter.setPen(palette().color(QPalette::Link));
    painter.drawText(QRect(textLeft, rect.top(), rect.width(), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    // A quiet rule from the title to the right edge.
    const int lineLeft = textLeft + metrics.horizontalAdvance(title) + 2 * Gap;
    // A title that fills the width leaves no room for the rule.
    if (lineLeft < rect.right()) {
        QColor rule = palette().color(QPalette::Mid);
        painter.setPen(rule);
        painter.drawLine(lineLeft, rect.center().y() + 1, rect.right(), rect.center().y() + 1);
    }
    // The items painted next measure their captions with the view's normal font, so the painter
    // must not keep the bold one.
    painter.setFont(font());
}

// Paints in layers: picture, selection tint, caption, focus frame and the check box last. The cell
// is in content coordinates, as paintEvent has already shifted the painter.
void TXGroupedIconView::paintItem(QPainter& painter, const TXListItem& item, const QRect& cell) {
    const bool selected = item.InsertionIndex() == current_;
    const QRect pictureRect = pictureRectIn(cell);
    const QRect textRect = textRectIn(cell);
    const QPixmap picture = pictureOf(item);
    if (!picture.isNull()) {
        // Fitted into the picture cell, never enlarged, centred.
        QSize size = picture.deviceIndependentSize().toSize();
        // The size is in device-independent pixels, so a picture made for a dense screen is not
        // taken for a larger one. A 64 x 48 picture in a 32 x 32 place becomes 32 x 24, and a
        // smaller one keeps its size.
        if (size.width() > pictureRect.width() || size.height() > pictureRect.height())
            size.scale(pictureRect.size(), Qt::KeepAspectRatio);
        const QRect target(pictureRect.left() + (pictureRect.width() - size.width()) / 2,
                           pictureRect.top() + (pictureRect.height() - size.height()) / 2,
                           size.width(), size.height());
        painter.drawPixmap(target, picture);
        if (selected) {
            QColor tint = palette().color(QPalette::Highlight);
            tint.setAlpha(70);
            painter.fillRect(target, tint);
        }
    }
    const QFontMetrics metrics = fontMetrics();
    // The 4 pixels taken off here are added again to each line's rectangle below, so its
    // background stays inside the text area.
    QStringList lines =
        mode_ == Mode::Icon
            ? WrapCaption(item.Caption(), metrics, textRect.width() - 4)
            : QStringList{metrics.elidedText(item.Caption(), Qt::ElideRight, textRect.width() - 4)};
    int lineTop = mode_ == Mode::Icon ? textRect.top()
                                      : textRect.top() + (textRect.height() - metrics.height()) / 2;
    for (const QString& line : lines) {
        const int w = metrics.horizontalAdvance(line) + 4;
        const QRect lineRect(mode_ == Mode::Icon ? textRect.left() + (textRect.width() - w) / 2
                                                 : textRect.left(),
                             lineTop, w, metrics.height());
        // The highlight hugs each caption line and fades to the inactive colours when the keyboard
        // is elsewhere.
        if (selected) {
            painter.fillRect(lineRect,
                             palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                             QPalette::Highlight));
            painter.setPen(palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                           QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(lineRect, Qt::AlignCenter | Qt::TextSingleLine, line);
        lineTop += metrics.height();
    }
    if (selected && hasFocus())
        paintFocus(painter, cell);
    // Drawn after the picture, which would otherwise cover the box where the two overlap in icon
    // mode.
    if (model_->Checkboxes()) {
        QStyleOptionButton check;
        check.initFrom(this);
        check.rect = checkRectIn(cell);
        check.state |= item.Checked() ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &painter, this);
    }
}

void TXGroupedIconView::paintFocus(QPainter& painter, const QRect& cell) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // A small-icon cell may reach past a narrow view: the frame stays inside it.
    const int right = std::min(cell.right(), viewport()->width() - Margin / 2);
    focus.rect =
        QRect(QPoint(cell.left() + 1, cell.top() + 1), QPoint(right - 1, cell.bottom() - 1));
    // Drawn whenever the view has the keyboard, not only after a key moved it there.
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void TXGroupedIconView::paintEvent(QPaintEvent*) {
    ensureLayout();
    QPainter painter(viewport());
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const auto& sections = model_->Sections();
    const QSize cell = cellSize();
    // From here on painting uses content coordinates, the same ones the layout stores.
    painter.translate(0, -top);
    for (size_t s = 0; s < placed_.size(); ++s) {
        const Placed& placed = placed_[s];
        const int end = placed.ItemsTop + placed.Rows * cell.height();
        // The section ends above the visible part.
        if (end < top && placed.ItemsTop < top)
            continue;
        // Sections are stored from top to bottom, so the ones after this lie below the view as
        // well.
        if (placed.Top > bottom)
            break;
        if (placed.Header)
            paintHeader(
                painter, s,
                QRect(Margin, placed.Top, viewport()->width() - 2 * Margin, headerHeight()));
        if (placed.Rows == 0)
            continue;
        // Only the rows that reach into the viewport.
        const int firstRow = std::max(0, (top - placed.ItemsTop) / cell.height());
        const int lastRow = std::min(placed.Rows - 1, (bottom - placed.ItemsTop) / cell.height());
        const int count = static_cast<int>(sections[s].Items.size());
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < columns_; ++column) {
                const int index = row * columns_ + column;
                // The last row may have fewer items than columns.
                if (index >= count)
                    break;
                paintItem(painter, *model_->Item(sections[s].Items[static_cast<size_t>(index)]),
                          cellRect(s, index));
            }
    }
}

void TXGroupedIconView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The number of columns depends on the width. Showing or hiding the scroll bar also ends up
    // here.
    invalidate();
}

// The stored positions do not depend on the scroll offset, so scrolling needs a repaint but no new
// layout.
void TXGroupedIconView::scrollContentsBy(int, int) {
    viewport()->update();
}

void TXGroupedIconView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    ensureLayout();
    for (size_t s = 0; s < placed_.size(); ++s) {
        const QRect header = HeaderRect(static_cast<int>(s));
        // Titles are tried before items. A click on one folds or unfolds its group and leaves the
        // current item as it is.
        if (!header.isEmpty() && header.contains(point)) {
            const int id = model_->Sections()[s].Group.GroupID;
            model_->SetGroupCollapsed(id, !model_->GroupCollapsed(id));
            invalidate();
            return;
        }
    }
    TXListItem* item = ItemAt(point);
    // A click on the box toggles it and also makes the item current.
    if (item && model_->Checkboxes() && CheckRect(item).contains(point))
        item->SetChecked(!item->Checked());
    // A click on free space passes null and so clears the current item.
    SetCurrent(item);
}

void TXGroupedIconView::mouseDoubleClickEvent(QMouseEvent* event) {
    TXListItem* item = ItemAt(event->position().toPoint());
    if (item && OnActivated)
        OnActivated(item);
}

void TXGroupedIconView::keyPressEvent(QKeyEvent* event) {
    TXListItem* item = Current();
    if (item && event->key() == Qt::Key_Space && model_->Checkboxes()) {
        item->SetChecked(!item->Checked());
        return;
    }
    // Return and Enter go on to the window, whose default button they press.
    const int step = event->key() == Qt::Key_Right  ? 1
                     : event->key() == Qt::Key_Left ? -1
                     : event->key() == Qt::Key_Down ? columns_
                     : event->key() == Qt::Key_Up   ? -columns_
                                                    : 0;
    if (step != 0) {
        // At either end of the list there is no neighbour and the current item stays.
        if (TXListItem* next = neighbour(item, step)) {
            SetCurrent(next);
            ScrollTo(next);
        }
        // Arrow keys stop here even when nothing moved; the base class would scroll the view with
        // them.
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TXGroupedIconView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Reached by the keyboard without a current item: the first item shown becomes current,
    // so that the focus frame shows where the keys act.
    if (!Current() && event->reason() != Qt::MouseFocusReason)
        if (TXListItem* first = neighbour(nullptr, 1)) {
            SetCurrent(first);
            ScrollTo(first);
        }
    // The selection colours and the focus frame depend on the focus, so they are repainted when it
    // comes, and in focusOutEvent when it goes.
    viewport()->update();
}

void TXGroupedIconView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

TXListItem* TXGroupedIconView::neighbour(const TXListItem* item, int step) {
    ensureLayout();
    const auto& sections = model_->Sections();
    size_t s = 0;
    int index = 0;
    // locate also fails for an item in a collapsed section, so the keys then start again from the
    // first item shown.
    if (!item || !locate(item, s, index)) {
        // Without a current item the first item shown is the start.
        for (size_t i = 0; i < sections.size(); ++i)
            if (placed_[i].Rows > 0)
                return model_->Item(sections[i].Items.front());
        return nullptr;
    }
    const int count = static_cast<int>(sections[s].Items.size());
    const int target = index + step;
    // The step stays within the section. Sections are entered below only when Rows is above 0,
    // which means they have items and front() and back() are valid.
    if (target >= 0 && target < count)
        return model_->Item(sections[s].Items[static_cast<size_t>(target)]);
    // Past the section's edge: down from a row above a short last row ends on the last item;
    // otherwise on to the nearest open section that way.
    if (step > 0) {
        // With 4 columns and 10 items, Down from index 7 aims at 11, past the end; row 1 lies
        // above the last row 2, so item 9 is taken. From the last row the search goes on to the
        // next section.
        if (index / columns_ < (count - 1) / columns_)
            return model_->Item(sections[s].Items.back());
        for (size_t i = s + 1; i < sections.size(); ++i)
            if (placed_[i].Rows > 0)
                return model_->Item(sections[i].Items.front());
        return nullptr;
    }
    // The test comes before the decrement, so the unsigned counter runs from s - 1 down to 0 and
    // stops there. Going back enters the earlier section at its last item, for Left and Up alike.
    for (size_t i = s; i-- > 0;)
        if (placed_[i].Rows > 0)
            return model_->Item(sections[i].Items.back());
    return nullptr;
}

} // namespace XLoom
