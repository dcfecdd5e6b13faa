#include "online/panels/panel_layout.h"

#include "core/files/screen_metrics.h"

#include <algorithm>

namespace XLoom {

using XCore::ScaleDPI;

int EffectivePanelColumns(int columns, int clientWidth, int firstPanelWidth) {
    if (columns > 0)
        return columns;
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
            places << QRect(size.width() * (i % count), titleHeight + size.height() * (i / count),
                            size.width(), size.height());
        }
    }
    return places;
}

int GroupFullHeight(const QList<QRect>& places) {
    return places.isEmpty() ? 0 : places.last().bottom() + 1;
}

int TocLeftColumnWidth(QSize picture) {
    if (picture.isEmpty())
        return ScaleDPI(10);
    return std::max(ScaleDPI(120), picture.width() + 2 * ScaleDPI(10));
}

int TocTextWidth(int panelWidth, QSize picture) {
    return panelWidth - TocLeftColumnWidth(picture) - ScaleDPI(12);
}

TXTocPanelPlaces ArrangeTocPanel(const TXTocPanelParts& parts) {
    TXTocPanelPlaces places;
    const int margin = ScaleDPI(10);
    const int column = TocLeftColumnWidth(parts.Picture);
    const bool hasPicture = !parts.Picture.isEmpty();
    const bool hasText = !parts.Text.isEmpty();
    if (hasPicture) {
        const int left = hasText ? (column - parts.Picture.width()) / 2
                                 : std::max(1, (parts.PanelWidth - parts.Picture.width()) / 2);
        places.Picture = QRect(QPoint(left, margin), parts.Picture);
    }
    if (hasText)
        places.Text = QRect(QPoint(column, margin), parts.Text);
    // Below a part: its top counted twice, as the margin under it, plus its height.
    const auto below = [](const QRect& part) {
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
        top += height + ScaleDPI(6);
    }
    places.Height = std::max(top + ScaleDPI(2), below(places.Picture));
    return places;
}

} // namespace XLoom
