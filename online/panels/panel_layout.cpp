/*
 * Computes the places of a group's panels and of the parts inside one news panel from sizes alone,
 * without touching a control. ArrangeGroupPanels settles the column count first, and
 * GroupFullHeight reads the height off its result. ArrangeTocPanel and TocTextWidth share
 * TocLeftColumnWidth, so text rendered at that width fits beside the picture.
 */
#include "online/panels/panel_layout.h"

#include "appframe/window/form_metrics.h"

#include <algorithm>

namespace XLoom {

namespace {

// The distances of a news panel at 96 dots per inch: its margin, the least width of the
// picture's column, the room right of the text, and below the last action control.
constexpr int kPanelMargin = 10;
constexpr int kPictureColumn = 120;
constexpr int kTextRightRoom = 12;
constexpr int kBelowControls = 2;

} // namespace

int EffectivePanelColumns(int columns, int clientWidth, int firstPanelWidth) {
    if (columns > 0)
        return columns;
    // Counts whole panels: a width of 500 holds 2 of 200, and 150 still gives 1. The test keeps a
    // zero width out of the division.
    return firstPanelWidth > 0 ? std::max(1, clientWidth / firstPanelWidth) : 1;
}

QList<QRect> ArrangeGroupPanels(const QList<QSize>& sizes, int columns, bool fullWidth,
                                int clientWidth, int titleHeight) {
    QList<QRect> places;
    if (sizes.isEmpty())
        return places;
    const int count = EffectivePanelColumns(columns, clientWidth, sizes.first().width());
    int top = titleHeight;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        if (count == 1) {
            places << QRect(0, top, fullWidth ? clientWidth : size.width(), size.height());
            top += size.height();
        } else {
            // With 3 columns, panel 4 lands in column 1, row 1, counted from 0.
            places << QRect(size.width() * (i % count), titleHeight + size.height() * (i / count),
                            size.width(), size.height());
        }
    }
    return places;
}

int GroupFullHeight(const QList<QRect>& places) {
    // QRect's bottom is top + height - 1, so top 20 and height 50 give 69 + 1 = 70.
    return places.isEmpty() ? 0 : places.last().bottom() + 1;
}

int TocLeftColumnWidth(QSize picture) {
    if (picture.isEmpty())
        return Scaled(kPanelMargin);
    // At 96 dots per inch a picture 80 wide gives 120, and one 150 wide gives 170.
    return std::max(Scaled(kPictureColumn), picture.width() + 2 * Scaled(kPanelMargin));
}

int TocTextWidth(int panelWidth, QSize picture) {
    return panelWidth - TocLeftColumnWidth(picture) - Scaled(kTextRightRoom);
}

TXTocPanelPlaces ArrangeTocPanel(const TXTocPanelParts& parts) {
    TXTocPanelPlaces places;
    const int margin = Scaled(kPanelMargin);
    const int column = TocLeftColumnWidth(parts.Picture);
    const bool hasPicture = !parts.Picture.isEmpty();
    const bool hasText = !parts.Text.isEmpty();
    if (hasPicture) {
        // A picture 80 wide in a column of 120 starts at 20. Without text, one wider than the
        // panel starts at 1.
        const int left = hasText ? (column - parts.Picture.width()) / 2
                                 : std::max(1, (parts.PanelWidth - parts.Picture.width()) / 2);
        places.Picture = QRect(QPoint(left, margin), parts.Picture);
    }
    if (hasText)
        places.Text = QRect(QPoint(column, margin), parts.Text);
    // Below a part: its top counted twice, as the margin under it, plus its height.
    const auto below = [](const QRect& part) {
        // Top 10 and height 50 give 70; an empty part gives 0 and so never wins a maximum below.
        return part.isEmpty() ? 0 : part.top() * 2 + part.height();
    };
    const QRect anchor = hasText ? places.Text : places.Picture;
    int left = column;
    int top = below(anchor);
    if (parts.LinkAlign == talImage) {
        left = margin;
        top = std::max(below(places.Picture), below(places.Text));
    }
    if (!hasText && !hasPicture)
        top = margin;
    for (int height : parts.ControlHeights) {
        places.Controls << QRect(left, top, parts.PanelWidth - left, height);
        top += height + Scaled(kControlGap);
    }
    // The picture can end lower than controls that start under a shorter text.
    places.Height = std::max(top + Scaled(kBelowControls), below(places.Picture));
    return places;
}

} // namespace XLoom
