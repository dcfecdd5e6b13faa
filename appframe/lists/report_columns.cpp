#include "appframe/lists/report_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>

#include <algorithm>

namespace XLoom {

std::vector<int> FittedColumnWidths(const std::vector<int>& own, const std::vector<int>& minimum,
                                    int room) {
    std::vector<int> widths(own.size());
    int others = 0;
    for (size_t c = 0; c < own.size(); ++c) {
        widths[c] = std::max(own[c], c < minimum.size() ? minimum[c] : 0);
        if (c + 1 < own.size())
            others += widths[c];
    }
    if (!widths.empty())
        widths.back() = std::max(widths.back(), room - others);
    return widths;
}

TXReportColumns::TXReportColumns(QTreeView* view)
    : QObject(view), view_(view), viewport_(view->viewport()) {
    // The view's own stretch of its last section keeps a width it stretched to once the view
    // narrows again; the last column takes the room left here instead.
    view_->header()->setStretchLastSection(false);
    view_->installEventFilter(this);
    viewport_->installEventFilter(this);
    connect(view_->header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { sectionResized(column, size); });
}

void TXReportColumns::Add(int width) {
    own_.push_back(width);
    minimum_.push_back(0);
    samples_.emplace_back();
}

int TXReportColumns::Width(int column) const {
    if (column < 0 || column >= Count())
        return 0;
    const auto c = static_cast<size_t>(column);
    return std::max(own_[c], minimum_[c]);
}

void TXReportColumns::SetSamples(int column, const QStringList& samples) {
    if (column < 0 || column >= Count())
        return;
    samples_[static_cast<size_t>(column)] = samples;
    Measure();
}

void TXReportColumns::Measure() {
    for (int c = 0; c < Count(); ++c)
        minimum_[static_cast<size_t>(c)] = std::max(captionNeeds(c), samplesNeed(c));
    Fit();
}

void TXReportColumns::Fit() {
    QHeaderView* header = view_->header();
    const int shown = std::min(Count(), header->count());
    if (shown == 0)
        return;
    const std::vector<int> widths = FittedColumnWidths({own_.begin(), own_.begin() + shown},
                                                       {minimum_.begin(), minimum_.begin() + shown},
                                                       view_->viewport()->width());
    const QScopedValueRollback<bool> guard(fitting_, true);
    for (int c = 0; c < shown; ++c)
        if (header->sectionSize(c) != widths[static_cast<size_t>(c)])
            header->resizeSection(c, widths[static_cast<size_t>(c)]);
}

// The header section as wide as a header sized to its contents makes it, with the sort
// arrow, which any column may show.
int TXReportColumns::captionNeeds(int column) const {
    const QHeaderView* header = view_->header();
    if (!header->model())
        return 0;
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = column;
    option.orientation = Qt::Horizontal;
    option.text = header->model()->headerData(column, Qt::Horizontal).toString();
    option.fontMetrics = header->fontMetrics();
    option.sortIndicator = QStyleOptionHeader::SortUp;
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
}

// The cell as wide as the style makes a cell of the widest sample's text.
int TXReportColumns::samplesNeed(int column) const {
    QStyleOptionViewItem option;
    option.initFrom(view_);
    option.widget = view_;
    option.font = view_->font();
    option.fontMetrics = view_->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    int widest = 0;
    for (const QString& sample : samples_[static_cast<size_t>(column)]) {
        option.text = sample;
        widest = std::max(widest,
                          view_->style()
                              ->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view_)
                              .width());
    }
    return widest;
}

bool TXReportColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::Resize)
        Fit();
    else if (watched == view_ &&
             (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        Measure();
    return false;
}

// A width the view's header took by the user's hand (a drag of a divider, or a double click
// on one) becomes the column's own.
void TXReportColumns::sectionResized(int column, int size) {
    if (fitting_ || column < 0 || column >= Count())
        return;
    own_[static_cast<size_t>(column)] = size;
    Fit();
}

} // namespace XLoom
